#pragma once
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace sfx {

constexpr double kPi = 3.14159265358979323846;

double MidiToHz(double midi);

// A stereo sound being built.
struct Stereo {
  explicit Stereo(int rate, double seconds = 0.0);
  int rate;
  std::vector<float> left, right;
  std::size_t frames() const { return left.size(); }
  void Grow(std::size_t frames);
  // Adds a mono signal starting at `start` seconds, panned (-1 left .. 1 right, equal power).
  void Add(const std::vector<float>& mono, double start, float gain, float pan);
  void AddStereo(const Stereo& other, double start, float gain);
  float Peak() const;
  void Scale(float gain);
};

// Deterministic noise, one stream per seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : rng_(seed) {}
  float White() { return dist_(rng_); }

 private:
  std::mt19937 rng_;
  std::uniform_real_distribution<float> dist_{-1.f, 1.f};
};

// Band-limited oscillator (polyBLEP edges), phase in cycles.
class Osc {
 public:
  enum class Shape { Sine, Saw, Square, Triangle };
  Osc(Shape shape, int rate, double phase = 0.0) : shape_(shape), rate_(rate), phase_(phase) {}
  // One sample at `hz`; `width` is the square's duty cycle.
  float Next(double hz, double width = 0.5);

 private:
  Shape shape_;
  int rate_;
  double phase_;
  float triState_ = -1.f;  // the square starts high, so the triangle starts rising from -1
};

// State-variable filter (topology-preserving transform): stable under fast cutoff sweeps.
class Svf {
 public:
  explicit Svf(int rate) : rate_(rate) {}
  struct Out {
    float low, band, high;
  };
  Out Process(float in, double cutoffHz, double q = 0.707);

 private:
  int rate_;
  float ic1_ = 0.f, ic2_ = 0.f;
};

// Attack / decay / sustain / release, times in seconds; the release starts at `gateOff`.
float Adsr(double t, double gateOff, double a, double d, double s, double r);
// A plain exponential decay from 1 with the given time to fall by 60 dB.
float Decay(double t, double t60);

// Small stereo reverb: parallel damped combs into series allpasses per channel.
class Reverb {
 public:
  Reverb(int rate, float roomSize, float damping);
  // Processes `send` (mono) and adds the wet result to `out` at `wet`.
  void Apply(const std::vector<float>& send, Stereo& out, float wet);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t pos = 0;
    float store = 0.f;
  };
  struct Allpass {
    std::vector<float> line;
    std::size_t pos = 0;
  };
  std::vector<Comb> combs_[2];
  std::vector<Allpass> allpasses_[2];
  float feedback_, damping_;
};

// Ping-pong echo with feedback, in beats of a tempo.
void PingPongDelay(const std::vector<float>& send, Stereo& out, double delaySeconds, float feedback,
                   float wet);

// Takes out any offset from zero (a DC offset wastes headroom and thumps on start).
void RemoveDc(Stereo& sound);
// Gentle saturation that keeps peaks under 1.
void SoftLimit(Stereo& sound, float drive);
// Folds everything past `loopFrames` back onto the start so the sound loops seamlessly, then
// cuts it to that length.
void WrapTail(Stereo& sound, std::size_t loopFrames);
// Short fades at both ends, so a one-shot starts and stops without a click.
void EdgeFades(Stereo& sound, double fadeInSeconds, double fadeOutSeconds);

}  // namespace sfx
