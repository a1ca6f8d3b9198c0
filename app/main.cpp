// The ropeswarm executable.
#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  engine::Application::setHeadless(true);
  for (int i = 0; i < 60; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  std::printf("%s %s: %lld frames\n", engine::Application::productName().c_str(),
              engine::Application::version().c_str(), static_cast<long long>(engine::Time::frameCount()));
  return 0;
}
