// The desktop platform on SDL2: the window, its events, the 60 Hz loop and the
// drawing, around one app::Game. main.cpp runs it; the end-to-end test and the
// screenshot tool step it frame by frame. It only feeds input, steps the core
// and draws: no app behaviour lives here.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/game.h"
#include "platform/sdl/atspi_bridge.h"
#include "platform/sdl/background_saves.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/settings_file.h"
#include "runtime/frame_clock.h"
#include "runtime/input.h"
#include "runtime/memory_settings.h"
#include "runtime/session.h"

namespace sdl {

enum class OpenError { none, no_display, window, renderer, textures };

// A session to replay or record, beside the ordinary launch.
struct SessionOptions {
  // Replayed from the first frame: its display, seed and settings text
  // stand in for this desktop's (the user's settings are neither read nor
  // written); once it has run out the app is live.
  const rt::Session* replay = nullptr;
  // Recorded from the launch on: the caller writes it out when the app ends.
  rt::Session* record = nullptr;
  // The user asked for less motion (--reduced-motion): the backdrop stands still.
  bool reduced_motion = false;
  // The screen to open at (--open): an address of app/address.h.
  std::string open = {};
};

struct OpenFailure {
  OpenError kind = OpenError::none;
  std::string message;  // SDL's own words
};

class Platform {
 public:
  // Starts SDL, opens the window and starts the app; null on failure, said
  // in failure. The assets must outlive the platform; one exists at a time.
  static std::unique_ptr<Platform> open(const rt::Assets& assets, std::uint64_t seed,
                                        OpenFailure* failure = nullptr,
                                        const SessionOptions& session = {});
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Runs the app at 60 logical frames a second until it ends or the window
  // is closed.
  // Runs until the app ends, or until the user chooses another language
  // (language_wanted), which the app must be started again to speak.
  void run();
  std::string_view language_wanted() const { return game_->language_wanted(); }

  // Step by step: polls SDL's events into the next frame's input; runs one
  // logical frame, draws and presents it, without waiting.
  void pump_events();
  void run_frame();

  // The frame as last drawn, at the window's pixels.
  Pixels read_pixels();
  // A logical-screen point in window coordinates, the units of mouse events.
  SDL_FPoint to_window(double x, double y) const;
  SDL_FPoint to_logical(float window_x, float window_y) const;

  app::Game& game() { return *game_; }
  // Opens an address in the system's browser (SDL_OpenURL); tests put their
  // own here.
  std::function<bool(const std::string& url)> open_url;
  SDL_Window* window() const { return window_; }
  Renderer& renderer() { return *renderer_; }
  const FileSettings& settings() const { return *settings_; }
  // Waits until the settings saved so far are on disk.
  void wait_for_saves() { saves_->wait(); }
  // The screen as screen readers see it; null when the session has no
  // accessibility bus. Waits for the bus to be found.
  const AtspiBridge* atspi();

 private:
  Platform() = default;
  OpenError start(const rt::Assets& assets, std::uint64_t seed, const SessionOptions& session);
  void place_window();
  void handle(const SDL_Event& e);
  void pointer(rt::InputEvent::Kind kind, SDL_FPoint at);
  bool second_finger(const SDL_Event& e);
  void typed(const char* utf8);
  void follow_text_input();
  void step_and_draw();
  void presented();
  void place_late_art();
  bool open_page(std::string_view page);
  bool open_page_due();
  void take_atspi(std::unique_ptr<AtspiBridge> bridge);
  AtspiBridge::Placement placement() const;

  enum class Owner { none, mouse, finger };

  bool sdl_started_ = false;
  const rt::Assets* assets_ = nullptr;
  bool late_queued_ = false;  // the late art is in place, queued for upload
  bool late_placed_ = false;  // and all uploaded
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_renderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  // Both outlive the game, which reads and writes one of them.
  std::unique_ptr<FileSettings> settings_;
  std::unique_ptr<BackgroundSaves> saves_;  // the game's way to settings_
  rt::MemorySettings replay_settings_;      // a replayed session's
  std::optional<app::Game> game_;
  std::unique_ptr<AtspiBridge> atspi_;
  // The bus being found beside the first frames; taken once found.
  std::future<std::unique_ptr<AtspiBridge>> finding_atspi_;
  // A page a reader's activation opened before its frames ran, and the
  // frame by which the frame asking for it comes: that frame opens nothing.
  std::string opened_ahead_;
  std::uint64_t ahead_until_ = 0;
  rt::FrameClock clock_;
  // The device that went down first owns the gesture until it is released.
  Owner owner_ = Owner::none;
  SDL_TouchID touch_ = 0;
  SDL_FingerID finger_ = 0;
  bool second_ = false;  // a second finger is down: device 1
  SDL_FingerID second_id_ = 0;
  bool emulated_ = false;  // the app sees a phone, not this desktop
};

// The per-user folder the app's settings live in, ending in a separator, made
// if missing; empty when SDL cannot provide one.
std::string settings_folder();

}  // namespace sdl
