#include "engine/render/screen.h"

namespace engine {
namespace {
// Portrait phone proportions until a renderer reports its surface.
int gWidth = 540;
int gHeight = 960;
}  // namespace

int Screen::width() {
  return gWidth;
}
int Screen::height() {
  return gHeight;
}
void Screen::SetSize(int width, int height) {
  gWidth = width > 0 ? width : 1;
  gHeight = height > 0 ? height : 1;
}

}  // namespace engine
