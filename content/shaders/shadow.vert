layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;

uniform mat4 uViewProj;

out vec2 vLocal;
out vec4 vColor;
out vec3 vWorldPos;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vLocal = aPosition.xz * 2.0;  // -1..1 across the disc
  vColor = aColor;
  vWorldPos = world.xyz;
  gl_Position = uViewProj * world;
}
