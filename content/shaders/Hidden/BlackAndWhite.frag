// Grey by perceived brightness (Rec. 601 luma weights) or by the plain channel average.
in vec2 vUv;
uniform sampler2D _MainTex;
uniform int _ComputeLuminance;
out vec4 fragColor;

void main() {
  vec4 c = texture(_MainTex, vUv);
  float grey = _ComputeLuminance == 1 ? dot(c.rgb, vec3(0.299, 0.587, 0.114))
                                      : (c.r + c.g + c.b) / 3.0;
  fragColor = vec4(vec3(grey), c.a);
}
