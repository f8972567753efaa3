#pragma once
// The plain name of a component type ("mbGameManager"), for log lines.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace mamori {

template <class T>
std::string TypeName() {
  int status = 0;
  char* d = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && d ? d : typeid(T).name();
  std::free(d);
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace mamori
