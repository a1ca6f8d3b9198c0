/*
 * Generates and shapes sound as float samples. Osc, Svf and the envelope functions yield one value
 * per call and leave the loop to the caller; Stereo then mixes finished mono buffers onto a
 * timeline that lengthens as needed. Reverb and PingPongDelay read a mono send and add only their
 * wet signal to a Stereo, while the functions after them rework a Stereo in place. Osc, Svf and
 * Reverb carry state between calls, so samples must reach them in time order.
 */
#include "synth.h"

#include <algorithm>

namespace sfx {

double MidiToHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

Stereo::Stereo(int rate_, double seconds) : rate(rate_) {
  Grow(static_cast<std::size_t>(std::ceil(seconds * rate)));
}

void Stereo::Grow(std::size_t n) {
  if (n > left.size()) {
    left.resize(n, 0.f);
    right.resize(n, 0.f);
  }
}

void Stereo::Add(const std::vector<float>& mono, double start, float gain, float pan) {
  const auto offset = static_cast<std::size_t>(std::max(0.0, std::round(start * rate)));
  Grow(offset + mono.size());
  // Pan -1..1 becomes an angle of 0..90 degrees. The sqrt(2) below gives the centre unity gain,
  // cos(45°) * sqrt(2) = 1, and a hard pan 1.41 on one side.
  const double angle = (std::clamp(pan, -1.f, 1.f) + 1.0) * kPi / 4.0;
  const auto gl = static_cast<float>(std::cos(angle) * gain * std::sqrt(2.0));
  const auto gr = static_cast<float>(std::sin(angle) * gain * std::sqrt(2.0));
  for (std::size_t i = 0; i < mono.size(); ++i) {
    left[offset + i] += mono[i] * gl;
    right[offset + i] += mono[i] * gr;
  }
}

void Stereo::AddStereo(const Stereo& other, double start, float gain) {
  const auto offset = static_cast<std::size_t>(std::max(0.0, std::round(start * rate)));
  Grow(offset + other.frames());
  for (std::size_t i = 0; i < other.frames(); ++i) {
    left[offset + i] += other.left[i] * gain;
    right[offset + i] += other.right[i] * gain;
  }
}

float Stereo::Peak() const {
  float p = 0.f;
  for (std::size_t i = 0; i < frames(); ++i) {
    p = std::max({p, std::abs(left[i]), std::abs(right[i])});
  }
  return p;
}

void Stereo::Scale(float gain) {
  for (auto& s : left) s *= gain;
  for (auto& s : right) s *= gain;
}

namespace {
// The polyBLEP residual that rounds off a hard edge at phase 0.
double Blep(double t, double dt) {
  // The jump is spread over one step on each side. Just after the edge the residual climbs from -1
  // at t = 0 to 0 at dt, so a saw at phase 0 gives 0, the middle of its edge.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

float Osc::Next(double hz, double width) {
  // At most half a cycle per sample, so a single subtraction wraps the phase and Blep's two
  // windows cannot overlap.
  const double dt = std::min(hz / rate_, 0.5);
  double v = 0.0;
  switch (shape_) {
    case Shape::Sine:
      v = std::sin(2.0 * kPi * phase_);
      break;
    case Shape::Saw:
      v = 2.0 * phase_ - 1.0 - Blep(phase_, dt);
      break;
    case Shape::Square:
    case Shape::Triangle: {
      v = phase_ < width ? 1.0 : -1.0;
      v += Blep(phase_, dt);
      double shifted = phase_ - width;
      if (shifted < 0.0) shifted += 1.0;
      v -= Blep(shifted, dt);
      // A pulse's mean is 2 * width - 1; without it a narrow pulse would add DC.
      if (shape_ == Shape::Square) v -= 2.0 * width - 1.0;
      if (shape_ == Shape::Triangle) {
        // A leaky integral of the square is a band-limited triangle.
        triState_ = static_cast<float>(dt * 4.0 * v + (1.0 - dt * 0.05) * triState_);
        v = triState_;
      }
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(v);
}

Svf::Out Svf::Process(float in, double cutoffHz, double q) {
  // Keeps the cutoff below half the sample rate, where tan would blow up.
  const double fc = std::clamp(cutoffHz, 10.0, rate_ * 0.45);
  const double g = std::tan(kPi * fc / rate_);
  const double k = 1.0 / q;
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = in - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = static_cast<float>(2.0 * v1 - ic1_);
  ic2_ = static_cast<float>(2.0 * v2 - ic2_);
  const double high = in - k * v1 - v2;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(high)};
}

float Adsr(double t, double gateOff, double a, double d, double s, double r) {
  auto held = [&](double x) {
    if (x < 0.0) return 0.0;
    if (x < a) return x / a;
    if (x < a + d) return 1.0 - (1.0 - s) * (x - a) / d;
    return s;
  };
  if (t < gateOff) return static_cast<float>(held(t));
  // The release starts from the level actually reached: with a = 0.1 and gateOff = 0.05 it falls
  // from 0.5, without a jump.
  const double level = held(gateOff);
  const double x = (t - gateOff) / r;
  return x >= 1.0 ? 0.f : static_cast<float>(level * (1.0 - x) * (1.0 - x));
}

float Decay(double t, double t60) {
  return t < 0.0 ? 0.f : static_cast<float>(std::pow(10.0, -3.0 * t / t60));
}

Reverb::Reverb(int rate, float roomSize, float damping)
    : feedback_(0.7f + 0.28f * roomSize), damping_(damping) {
  // Delay lengths tuned at 44.1 kHz; mutually prime-ish so the echoes do not pile up.
  const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491};
  const int allpasses[] = {556, 441, 341};
  // Keeps the delay times the same at other rates: 1116 samples become 1214 at 48 kHz.
  const double scale = rate / 44100.0;
  for (int ch = 0; ch < 2; ++ch) {
    const int spread = ch * 23;
    for (int c : combs) {
      combs_[ch].push_back(
          {std::vector<float>(static_cast<std::size_t>((c + spread) * scale), 0.f)});
    }
    for (int a : allpasses) {
      allpasses_[ch].push_back(
          {std::vector<float>(static_cast<std::size_t>((a + spread) * scale), 0.f)});
    }
  }
}

// The output lasts only as long as the send, so the send needs silence at its end for the reverb
// to ring out.
void Reverb::Apply(const std::vector<float>& send, Stereo& out, float wet) {
  out.Grow(send.size());
  for (std::size_t i = 0; i < send.size(); ++i) {
    const float in = send[i] * 0.015f;
    for (int ch = 0; ch < 2; ++ch) {
      float sum = 0.f;
      for (Comb& c : combs_[ch]) {
        const float y = c.line[c.pos];
        // Low-passes the feedback so that high frequencies die away sooner; a damping of 0 turns
        // this off.
        c.store = y * (1.f - damping_) + c.store * damping_;
        c.line[c.pos] = in + c.store * feedback_;
        c.pos = (c.pos + 1) % c.line.size();
        sum += y;
      }
      for (Allpass& a : allpasses_[ch]) {
        const float buffered = a.line[a.pos];
        a.line[a.pos] = sum + buffered * 0.5f;
        a.pos = (a.pos + 1) % a.line.size();
        sum = buffered - sum;
      }
      (ch == 0 ? out.left : out.right)[i] += sum * wet;
    }
  }
}

void PingPongDelay(const std::vector<float>& send, Stereo& out, double delaySeconds, float feedback,
                   float wet) {
  const auto delay = static_cast<std::size_t>(delaySeconds * out.rate);
  if (delay == 0) return;
  out.Grow(send.size());
  std::vector<float> lineL(delay, 0.f), lineR(delay, 0.f);
  std::size_t pos = 0;
  // Runs to the end of out, past the send if out is longer, so the echoes can ring on there.
  for (std::size_t i = 0; i < out.frames(); ++i) {
    const float in = i < send.size() ? send[i] : 0.f;
    const float l = lineL[pos], r = lineR[pos];
    // Input enters on the left only and each repeat swaps sides: with feedback 0.5 an impulse
    // returns left at 1, right at 0.5, then left at 0.25, before wet.
    lineL[pos] = in + r * feedback;
    lineR[pos] = l * feedback;
    pos = (pos + 1) % delay;
    out.left[i] += l * wet;
    out.right[i] += r * wet;
  }
}

void RemoveDc(Stereo& sound) {
  // One-pole high-pass at about 10 Hz.
  const float r = 1.f - static_cast<float>(2.0 * kPi * 10.0 / sound.rate);
  for (auto* ch : {&sound.left, &sound.right}) {
    float x1 = 0.f, y1 = 0.f;
    for (float& s : *ch) {
      const float y = s - x1 + r * y1;
      // The next step needs the unfiltered sample, so it is saved before s is overwritten.
      x1 = s;
      y1 = y;
      s = y;
    }
  }
}

void SoftLimit(Stereo& sound, float drive) {
  // Dividing by this maps an input of 1 back to 1; quiet samples get louder, about 2.07 times at a
  // drive of 2.
  const float norm = std::tanh(drive);
  for (auto* ch : {&sound.left, &sound.right}) {
    for (float& s : *ch) s = std::tanh(s * drive) / norm;
  }
}

void WrapTail(Stereo& sound, std::size_t loopFrames) {
  // The modulo lets a tail longer than the loop wrap repeatedly: with 100 loop frames, frame 250
  // lands on 50.
  for (std::size_t i = loopFrames; i < sound.frames(); ++i) {
    sound.left[i % loopFrames] += sound.left[i];
    sound.right[i % loopFrames] += sound.right[i];
  }
  sound.left.resize(loopFrames);
  sound.right.resize(loopFrames);
}

void EdgeFades(Stereo& sound, double fadeInSeconds, double fadeOutSeconds) {
  const auto in = static_cast<std::size_t>(fadeInSeconds * sound.rate);
  const auto out = static_cast<std::size_t>(fadeOutSeconds * sound.rate);
  const std::size_t n = sound.frames();
  // Gains divide by the full fade length, so a sound shorter than the fade never reaches full
  // level. A zero length skips the loop and its division.
  for (std::size_t i = 0; i < std::min(in, n); ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(in);
    sound.left[i] *= g;
    sound.right[i] *= g;
  }
  for (std::size_t i = 0; i < std::min(out, n); ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(out);
    sound.left[n - 1 - i] *= g;
    sound.right[n - 1 - i] *= g;
  }
}

}  // namespace sfx
