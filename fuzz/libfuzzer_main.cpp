// The libFuzzer entry of a program built from one target.
#include "fuzz_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareProcess();
  fuzz::Check(fuzz::Targets().size() == 1, "one target per fuzz program");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Targets().begin()->second(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
