// The camera's depth as grey: near is dark, far is light (for looking at depth by eye).
in vec2 vUv;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
out vec4 fragColor;

void main() {
  float d = texture(_CameraDepthTexture, vUv).r;
  fragColor = vec4(vec3(pow(d, 32.0)), 1.0);
}
