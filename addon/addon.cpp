#include "addon.h"

#include <cstdlib>
#include <memory>

std::string addon::to_text(Value value) {
  const std::unique_ptr<char, decltype(&std::free)> text(engine_to_text(value), std::free);
  return text ? text.get() : "";
}
