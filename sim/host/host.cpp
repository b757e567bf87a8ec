// Compiled against the real host's headers and for its ABI, so the names and calling conventions of these
// exports are the compiler's. It has only what MouseBridge and UpdaterLink call, and frees nothing.
#include "host.h"

#include <node.h>

#include <cstdlib>
#include <cstring>

namespace {

// A handle points to a slot. The slot holds the value's text, or a function's callback.
using Slot = void*;

template <typename T>
v8::Local<T> handle_of(Slot value) {
  auto* slot = static_cast<Slot*>(std::malloc(sizeof(Slot)));
  *slot = value;
  return __builtin_bit_cast(v8::Local<T>, slot);
}

Slot value_of(const void* handle) { return *static_cast<const Slot*>(handle); }
const char* text_of(const void* handle) { return static_cast<const char*>(value_of(handle)); }

// Inline code of the headers looks for constants in the isolate. Here each of them is undefined.
Slot g_isolate[64];
char g_undefined[] = "undefined";

node::node_module* g_module;

struct Method {
  const char* name;
  v8::FunctionCallback callback;
} g_methods[8];
int g_method_count;

struct Call : v8::FunctionCallbackInfo<v8::Value> {
  // The engine keeps arguments in descending order.
  Call(const char* first, const char* second)
      : FunctionCallbackInfo(reinterpret_cast<v8::internal::Object**>(implicit),
                             reinterpret_cast<v8::internal::Object**>(&arguments[1]),
                             second  ? 2
                             : first ? 1
                                     : 0),
        arguments{_strdup(second), _strdup(first)} {
    for (Slot& slot : implicit) slot = g_undefined;
    implicit[kIsolateIndex] = g_isolate;
  }
  const char* answer() const { return text_of(&implicit[kReturnValueIndex]); }

  Slot implicit[kArgsLength];
  Slot arguments[2];
};

}  // namespace

// LLD for MinGW would give a dllexport of this C function a second underscore.
#pragma comment(linker, "/export:node_module_register=host_register")
extern "C" void host_register(node::node_module* module) { g_module = module; }

namespace v8 {

Isolate* Isolate::GetCurrent() { return reinterpret_cast<Isolate*>(g_isolate); }
Local<Context> Isolate::GetCurrentContext() { return {}; }
HandleScope::HandleScope(Isolate* /*isolate*/) {}
HandleScope::~HandleScope() {}
TryCatch::TryCatch(Isolate* /*isolate*/) {}
TryCatch::~TryCatch() {}

Local<FunctionTemplate> FunctionTemplate::New(Isolate*, FunctionCallback callback, Local<Value>,
                                              Local<Signature>, int, ConstructorBehavior, SideEffectType) {
  return handle_of<FunctionTemplate>(reinterpret_cast<Slot>(callback));
}
Local<Function> FunctionTemplate::GetFunction() { return handle_of<Function>(value_of(this)); }
void Function::SetName(Local<String> /*name*/) {}
bool Object::Set(Local<Value> key, Local<Value> value) {
  g_methods[g_method_count++] = {text_of(*key), reinterpret_cast<FunctionCallback>(value_of(*value))};
  return true;
}

Local<String> String::NewFromUtf8(Isolate*, const char* text, NewStringType, int) {
  return handle_of<String>(_strdup(text));
}
Local<Integer> Integer::New(Isolate* /*isolate*/, int32_t value) {
  char digits[12];
  return handle_of<Integer>(_strdup(_itoa(value, digits, 10)));
}

MaybeLocal<String> Value::ToString(Local<Context> /*context*/) const {
  return handle_of<String>(value_of(this));
}
uint32_t Value::Uint32Value() const { return std::strtoul(text_of(this), nullptr, 10); }
String::Utf8Value::Utf8Value(Isolate* /*isolate*/, Local<v8::Value> value)
    : str_(_strdup(text_of(*value))), length_(0) {}
String::Utf8Value::~Utf8Value() {}

}  // namespace v8

const char* host_attach() {
  for (Slot& slot : g_isolate) slot = g_undefined;
  g_method_count = 0;
  g_module->nm_register_func(handle_of<v8::Object>(nullptr), {}, nullptr);
  return g_module->nm_modname;
}

const char* host_call(const char* method, const char* first, const char* second) {
  for (int i = 0; i < g_method_count; ++i) {
    if (std::strcmp(g_methods[i].name, method) != 0) continue;
    Call call(first, second);
    g_methods[i].callback(call);
    return call.answer();
  }
  return nullptr;
}
