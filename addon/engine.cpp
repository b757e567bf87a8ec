// The only source that knows the host's engine. See cmake/engine.cmake for how it is compiled.
#include "engine.h"

#include <node.h>

#include <cstring>

static_assert(NODE_MODULE_VERSION == 64);

// Code for Microsoft's ABI that uses floating point refers to this marker, which MinGW's runtime lacks.
extern "C" {
int _fltused;
}

namespace {

using Arguments = v8::FunctionCallbackInfo<v8::Value>;

node::node_module g_module;
const EngineMethod* g_methods;
size_t g_method_count;

v8::Isolate* isolate() { return v8::Isolate::GetCurrent(); }
v8::Local<v8::Context> context() { return isolate()->GetCurrentContext(); }

const Arguments& arguments_of(const EngineCall& call) { return reinterpret_cast<const Arguments&>(call); }

// A Local is one pointer, so it can cross to the other side as one.
EngineValue* wrap(v8::Local<v8::Value> value) {
  return value.IsEmpty() ? wrap(v8::Undefined(isolate())) : reinterpret_cast<EngineValue*>(*value);
}

template <typename T = v8::Value>
v8::Local<T> unwrap(EngineValue* value) {
  return __builtin_bit_cast(v8::Local<T>, value);
}

v8::Local<v8::String> new_string(const char* text) { return v8::String::NewFromUtf8(isolate(), text); }

void attach_methods(v8::Local<v8::Object> exports, v8::Local<v8::Value> /*module*/, void* /*private_data*/) {
  for (size_t i = 0; i < g_method_count; ++i) {
    NODE_SET_METHOD(exports, g_methods[i].name,
                    reinterpret_cast<v8::FunctionCallback>(g_methods[i].function));
  }
}

}  // namespace

void engine_register(const char* name, const char* source_file, const EngineMethod* methods, size_t count) {
  g_methods = methods;
  g_method_count = count;
  g_module.nm_version = NODE_MODULE_VERSION;
  g_module.nm_filename = source_file;
  g_module.nm_register_func = attach_methods;
  g_module.nm_modname = name;
  node::node_module_register(&g_module);
}

EngineValue* engine_argument(const EngineCall& call, int index) { return wrap(arguments_of(call)[index]); }

void engine_answer(const EngineCall& call, EngineValue* value) {
  arguments_of(call).GetReturnValue().Set(unwrap(value));
}

char* engine_to_text(EngineValue* value) {
  const v8::TryCatch swallow(isolate());
  const v8::Local<v8::String> string = unwrap(value)->ToString();
  if (string.IsEmpty()) return nullptr;
  const v8::String::Utf8Value text(isolate(), string);
  return *text ? _strdup(*text) : nullptr;
}

uint32_t engine_to_uint32(EngineValue* value) {
  const v8::TryCatch swallow(isolate());
  return unwrap(value)->Uint32Value();
}

double engine_to_number(EngineValue* value) {
  const v8::TryCatch swallow(isolate());
  return unwrap(value)->NumberValue();
}

EngineValue* engine_property(EngineValue* object, const char* name) {
  const v8::TryCatch swallow(isolate());
  return wrap(unwrap<v8::Object>(object)->Get(new_string(name)));
}

EngineValue* engine_element(EngineValue* array, uint32_t index) {
  const v8::TryCatch swallow(isolate());
  return wrap(unwrap<v8::Array>(array)->Get(index));
}

bool engine_is_object(EngineValue* value) { return unwrap(value)->IsObject(); }

bool engine_is_array(EngineValue* value) { return unwrap(value)->IsArray(); }

uint32_t engine_length(EngineValue* array) { return unwrap<v8::Array>(array)->Length(); }

EngineValue* engine_new_integer(int32_t number) { return wrap(v8::Integer::New(isolate(), number)); }

EngineValue* engine_new_text(const char* text) { return wrap(new_string(text)); }

EngineValue* engine_new_object() { return wrap(v8::Object::New(isolate())); }

EngineValue* engine_new_array(int32_t length) { return wrap(v8::Array::New(isolate(), length)); }

void engine_set_property(EngineValue* object, const char* name, EngineValue* value) {
  static_cast<void>(
      unwrap<v8::Object>(object)->CreateDataProperty(context(), new_string(name), unwrap(value)));
}

void engine_set_element(EngineValue* array, uint32_t index, EngineValue* value) {
  static_cast<void>(unwrap<v8::Array>(array)->CreateDataProperty(context(), index, unwrap(value)));
}
