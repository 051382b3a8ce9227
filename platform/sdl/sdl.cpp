// The SDL2 back-end: window at 4:3 with sharp scaling, DOS key codes from SDL events, the
// mouse in framebuffer pixels, a square-wave speaker, and an orderly end on close/signals.
//
// A 640 x 350 picture of 16 colours needs no graphics card: it is scaled on the CPU straight
// into the window's own surface, and only the rectangles a present changed are scaled and
// sent to the display (the whole window after a new size). So the program has the memory
// and threads of a plain window, and a key costs what it changed, not the window's size.
// The program sleeps on its event queue while idle. The speaker (speaker.cpp) has a thread
// of its own, started at the first tone, that opens, feeds and closes the audio device: the
// device is open only while tones play (an open device wakes up to write silence all the
// time).
#include "platform/sdl/sdl.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/device.h"
#include "platform/dos_keys.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/scale.h"
#include "platform/sdl/shared.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace platform::sdl {

// SDL counts the starts of its subsystems without a lock: the window's and the speaker's
// threads start and end theirs under this one.
std::mutex SubsystemMutex;

namespace {

constexpr int kMinimumWidth = 640, kMinimumHeight = 480;
// Without a window no input can come: a wait for input only sleeps this long.
constexpr std::uint32_t kNoWindowWaitMs = 50;

struct SdlState {
  bool video = false;  // the video subsystem is up
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;        // the window's surface last drawn into (SDL's own)
  bool repaint = false;                  // the surface must be drawn whole (new size)
  int width = 0, height = 0;             // framebuffer size
  bool fullscreen = false;               // the window is wanted on the whole screen (Alt+Enter)
  SDL_Rect windowed{};                   // where it was before it took the whole screen itself
  scale::WindowPicture picture;          // the presented picture's colours and its scaling
  std::vector<graphics::Rect> changed;   // the parts of the picture a present changed
  std::vector<std::uint32_t> converted;  // for a surface of another pixel format only
  std::string title = "Nutrobix";
  std::string failure;  // why the screen could not be shown, for the start-failure dialogue
  // For the X error handler (see OnXError), which may run on any thread that talks to X:
  std::atomic<unsigned long> xWindow{0};  // the X window of `window`, 0 when none
  std::atomic<bool> xWindowGone{false};   // it was destroyed from outside: not drawn
};
SdlState State;

std::uint64_t NowMs() {
  return NowUs() / 1000;
}

// Where the surface is drawn: its pixels, or for a pixel format other than 0xXXRRGGBB a
// buffer of ours that is converted into it.
scale::Output OutputOf(SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0x00FF00u &&
      f->Bmask == 0x0000FFu)
    return {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
  State.converted.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
  return {State.converted.data(), s->w, s->h, s->w};
}

// Scales the damage of the picture into the window's surface and sends the rectangles that
// changed to the display; the whole surface when it is new (a new size or window) or the
// picture is. Without damage (an expose) the surface is sent again as it is.
void Draw(const std::vector<graphics::Rect>* damage) {
  if (!State.window || State.picture.rgb.empty() || State.xWindowGone.load()) return;
  // A present that cannot draw leaves the surface behind the picture: the next one repaints
  // (a present writes only what changed since the one before).
  SDL_Surface* surface = SDL_GetWindowSurface(State.window);
  if (!surface) {
    State.repaint = true;
    return;
  }
  if (surface != State.surface) State.repaint = true;
  State.surface = surface;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    State.repaint = true;
    return;
  }
  const scale::Output out = OutputOf(surface);
  std::vector<graphics::Rect> drawn;
  if (State.repaint) {
    scale::Repaint(State.picture, out);
    drawn.push_back({0, 0, out.width, out.height});
  } else if (damage) {
    drawn = scale::ScaleDamage(State.picture, *damage, out);
  }
  if (out.pixels == State.converted.data())
    for (const graphics::Rect& r : drawn)
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888,
                        State.converted.data() + static_cast<std::ptrdiff_t>(r.y) * out.pitch + r.x,
                        out.pitch * 4, surface->format->format,
                        static_cast<std::uint8_t*>(surface->pixels) +
                            static_cast<std::ptrdiff_t>(r.y) * surface->pitch +
                            r.x * surface->format->BytesPerPixel,
                        surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const bool whole = State.repaint || !damage ||
                     (drawn.size() == 1 && drawn[0].w == out.width && drawn[0].h == out.height);
  State.repaint = false;
  if (whole) {
    SDL_UpdateWindowSurface(State.window);
    return;
  }
  if (drawn.empty()) return;
  std::vector<SDL_Rect> rects;
  rects.reserve(drawn.size());
  for (const graphics::Rect& r : drawn) rects.push_back({r.x, r.y, r.w, r.h});
  SDL_UpdateWindowSurfaceRects(State.window, rects.data(), static_cast<int>(rects.size()));
}

// SDL ends its wait for events by sending an event to the window over a second connection
// to the X server. When the window was just closed (for the report viewer or the shell), the
// server may take the close first; the event then fails, and Xlib's default handler ends
// the program when a later request reads the error. An event for a window that is gone
// reaches nobody and harms nobody; every other error goes on to the handler before ours.
//
// A window destroyed from outside (xdotool windowclose) makes SDL's next request on it fail:
// that is the window closed, and the program ends in order as after a close.
XErrorHandler PreviousXErrorHandler = nullptr;

void WakeToQuit();

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  const unsigned long ours = State.xWindow.load();
  if (ours != 0 && error->resourceid == ours &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    if (!State.xWindowGone.exchange(true)) WakeToQuit();
    return 0;
  }
  return PreviousXErrorHandler != nullptr ? PreviousXErrorHandler(display, error) : 0;
}

// The X display and window of State.window; false when it is no X window.
bool XWindowOf(Display*& display, Window& window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!State.window || SDL_GetWindowWMInfo(State.window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return false;
  display = info.info.x11.display;
  window = info.info.x11.window;
  return true;
}

// Whether a window manager runs that carries out a full-screen request: such a manager names
// its check window on the root window. Other video drivers than X have their own.
bool WindowManagerRuns() {
  Display* display = nullptr;
  Window window = 0;
  if (!XWindowOf(display, window)) return true;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  const bool named =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &value) == Success &&
      type == XA_WINDOW && count == 1;
  if (value != nullptr) XFree(value);
  return named;
}

// Puts the window on the whole screen or back, as State.fullscreen says. A window manager
// carries out SDL's request. Without one nobody does, yet SDL would take the window for the
// whole screen and draw for that size into the window as it is, shifted and cut off, also
// after the way back: so the window then takes the screen's bounds itself, and on the way
// back the place it had.
void ApplyFullScreen() {
  if (WindowManagerRuns()) {
    SDL_SetWindowFullscreen(State.window, State.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  SDL_Rect place = State.windowed;
  if (State.fullscreen) {
    SDL_GetWindowPosition(State.window, &State.windowed.x, &State.windowed.y);
    SDL_GetWindowSize(State.window, &State.windowed.w, &State.windowed.h);
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(State.window), 0), &place) != 0)
      return;
  }
  if (place.w <= 0 || place.h <= 0) return;
  SDL_SetWindowPosition(State.window, place.x, place.y);
  SDL_SetWindowSize(State.window, place.w, place.h);
  if (State.fullscreen) SDL_RaiseWindow(State.window);
}

// After SDL's own handler, which the previous one then is.
void HandleXErrors() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string(driver) != "x11" || PreviousXErrorHandler != nullptr) return;
  PreviousXErrorHandler = XSetErrorHandler(OnXError);
}

// The reason a screen could not be shown goes to stderr, beside the program's own lines.
bool ScreenFailed(const char* step) {
  State.failure = std::string("nutrobix: ") + step + ": " + SDL_GetError();
  std::fprintf(stderr, "%s\n", State.failure.c_str());
  return false;
}

// Without SDL_VIDEODRIVER, SDL ends with its offscreen and dummy drivers when no display
// answers, and the program would run where nobody sees it. Unless the user names a driver,
// only those that show a picture are tried.
void OfferVisibleDriversOnly() {
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  if (named != nullptr && *named != '\0') return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "x11" : drivers.c_str());
}

bool OpenScreen(int width, int height) {
  if (!State.video) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    OfferVisibleDriversOnly();
    // The display libraries tried on the way write their own lines; SDL_GetError says it.
    const bool video_up = [] {
      const QuietStderr quiet;
      const std::lock_guard lock(SubsystemMutex);
      return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    if (!video_up) return ScreenFailed("SDL video");
    State.video = true;
    HandleXErrors();
    // The speaker's thread opens the device; its comings and goings are not the program's.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
  }
  // The largest whole multiple of the 4:3 picture that fits the desktop comfortably.
  const int shown_h = width * 3 / 4;
  int scale = 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    while ((scale + 1) * width <= usable.w * 9 / 10 && (scale + 1) * shown_h <= usable.h * 9 / 10)
      ++scale;
  // The window's own surface in memory, not a texture of a GPU renderer behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  State.window = SDL_CreateWindow(
      State.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
      shown_h * scale,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (State.fullscreen ? SDL_WINDOW_HIDDEN : 0));
  if (!State.window) return ScreenFailed("window");
  SDL_SetWindowMinimumSize(State.window, kMinimumWidth, kMinimumHeight);
  Display* display = nullptr;
  Window window = 0;
  State.xWindow.store(XWindowOf(display, window) ? window : 0);
  State.xWindowGone.store(false);
  // A window opened again on the whole screen (after Blattlux) gets there before it shows.
  if (State.fullscreen) {
    ApplyFullScreen();
    SDL_ShowWindow(State.window);
  }
  State.width = width;
  State.height = height;
  const scale::Filter filter = State.picture.filter;
  State.picture = {};
  State.picture.filter = filter;
  State.surface = nullptr;
  State.repaint = true;
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return true;
}

void CloseScreen() {
  if (State.window) SDL_DestroyWindow(State.window);
  State.window = nullptr;
  State.xWindow.store(0);
  State.surface = nullptr;
  const scale::Filter filter = State.picture.filter;
  State.picture = {};
  State.picture.filter = filter;
  State.converted = {};
  SDL_StopTextInput();
}

void Present(const std::vector<std::uint8_t>& pixels, int width, int height, int colors,
             const std::vector<graphics::Rect>& damage) {
  if (!State.window || width != State.width || height != State.height) return;
  if (scale::TakePicture(State.picture, pixels, width, height, colors, damage, State.changed))
    State.repaint = true;
  Draw(&State.changed);
}

// Window pixels to framebuffer pixels, through the 4:3 picture rectangle.
void MouseAt(int wx, int wy) {
  if (!State.window) return;
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(State.window, &ww, &wh);
  SDL_GetWindowSizeInPixels(State.window, &ow, &oh);
  if (ww <= 0 || wh <= 0) return;
  const scale::Rect dest = scale::FitFourThree(ow, oh);
  const long ox = static_cast<long>(wx) * ow / ww, oy = static_cast<long>(wy) * oh / wh;
  const long fx = (ox - dest.x) * State.width / dest.w;
  const long fy = (oy - dest.y) * State.height / dest.h;
  mouse::RealMouseMoved(static_cast<int>(fx), static_cast<int>(fy));
}

// A window that moves or grows under a resting pointer gets no motion for it: the pointer is
// read where it is, so that the one drawn sits under it. True when it moved in the picture.
bool PointerFollowsWindow() {
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(State.window, &wx, &wy);
  const int x = mouse::Driver.X, y = mouse::Driver.Y;
  MouseAt(gx - wx, gy - wy);
  return mouse::Driver.X != x || mouse::Driver.Y != y;
}

int ButtonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

// PC scan codes of the letter keys, by physical position (SDL scancodes A..Z).
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    keys::kAltA, keys::kAltB, keys::kAltC, keys::kAltD, keys::kAltE, keys::kAltF, keys::kAltG,
    keys::kAltH, keys::kAltI, keys::kAltJ, keys::kAltK, keys::kAltL, keys::kAltM, keys::kAltN,
    keys::kAltO, keys::kAltP, keys::kAltQ, keys::kAltR, keys::kAltS, keys::kAltT, keys::kAltU,
    keys::kAltV, keys::kAltW, keys::kAltX, keys::kAltY, keys::kAltZ};

// The scan code of a key without a character, or 0 when the key is not one.
std::uint8_t NavigationScanCode(SDL_Scancode sc, Uint16 mod) {
  const bool keypad_nav = !(mod & KMOD_NUM);
  switch (sc) {
    case SDL_SCANCODE_HOME:
      return keys::kHome;
    case SDL_SCANCODE_UP:
      return keys::kUp;
    case SDL_SCANCODE_PAGEUP:
      return keys::kPageUp;
    case SDL_SCANCODE_LEFT:
      return keys::kLeft;
    case SDL_SCANCODE_RIGHT:
      return keys::kRight;
    case SDL_SCANCODE_END:
      return keys::kEnd;
    case SDL_SCANCODE_DOWN:
      return keys::kDown;
    case SDL_SCANCODE_PAGEDOWN:
      return keys::kPageDown;
    case SDL_SCANCODE_INSERT:
      return keys::kInsert;
    case SDL_SCANCODE_DELETE:
      return keys::kDelete;
    default:
      break;
  }
  if (!keypad_nav) return 0;
  switch (sc) {
    case SDL_SCANCODE_KP_7:
      return keys::kHome;
    case SDL_SCANCODE_KP_8:
      return keys::kUp;
    case SDL_SCANCODE_KP_9:
      return keys::kPageUp;
    case SDL_SCANCODE_KP_4:
      return keys::kLeft;
    case SDL_SCANCODE_KP_6:
      return keys::kRight;
    case SDL_SCANCODE_KP_1:
      return keys::kEnd;
    case SDL_SCANCODE_KP_2:
      return keys::kDown;
    case SDL_SCANCODE_KP_3:
      return keys::kPageDown;
    case SDL_SCANCODE_KP_0:
      return keys::kInsert;
    case SDL_SCANCODE_KP_PERIOD:
      return keys::kDelete;
    default:
      return 0;
  }
}

void ToggleFullScreen() {
  State.fullscreen = !State.fullscreen;
  ApplyFullScreen();
}

void KeyDown(const SDL_KeyboardEvent& k) {
  const SDL_Scancode sc = k.keysym.scancode;
  const Uint16 mod = k.keysym.mod;
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool left_alt = (mod & KMOD_LALT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) {
    if (alt) {
      if (!k.repeat) ToggleFullScreen();
      return;
    }
    keyboard::PushKey(keys::kEnter);
    return;
  }
  if (sc == SDL_SCANCODE_ESCAPE) return keyboard::PushKey(keys::kEsc);
  if (sc == SDL_SCANCODE_BACKSPACE) return keyboard::PushKey(keys::kBackspace);
  if (sc == SDL_SCANCODE_TAB) return keyboard::PushKey(keys::kTab);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
    const int i = sc - SDL_SCANCODE_F1;
    const int base = alt ? keys::kAltF1 : ctrl ? keys::kCtrlF1 : shift ? keys::kShiftF1 : keys::kF1;
    return keyboard::PushExtendedKey(static_cast<std::uint8_t>(base + i));
  }
  if (const std::uint8_t nav = NavigationScanCode(sc, mod)) return keyboard::PushExtendedKey(nav);
  if (left_alt && !ctrl) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
      return keyboard::PushExtendedKey(
          kLetterScanCodes[static_cast<std::size_t>(sc - SDL_SCANCODE_A)]);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
      return keyboard::PushExtendedKey(
          static_cast<std::uint8_t>(keys::kAlt1 + (sc - SDL_SCANCODE_1)));
  }
  if (ctrl && !alt && sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return keyboard::PushKey(static_cast<std::uint8_t>(1 + (sc - SDL_SCANCODE_A)));
}

// Handles one event; true when it was input for the program.
bool Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      SignalQuit();
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        SignalQuit();
        return true;
      }
      // A new size needs a new surface drawn whole; an exposed window only its surface sent.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) State.repaint = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        Draw(nullptr);
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return PointerFollowsWindow();
      return false;
    case SDL_KEYDOWN:
      KeyDown(e.key);
      return true;
    case SDL_TEXTINPUT:
      // Left Alt combinations arrive as Alt keys; AltGr text (e.g. "@") stays text.
      if (SDL_GetModState() & KMOD_LALT) return false;
      keyboard::PushText(e.text.text);
      return true;
    case SDL_MOUSEMOTION:
      MouseAt(e.motion.x, e.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      MouseAt(e.button.x, e.button.y);
      mouse::RealButtons(mouse::Driver.Buttons | ButtonBit(e.button.button));
      return true;
    case SDL_MOUSEBUTTONUP:
      MouseAt(e.button.x, e.button.y);
      mouse::RealButtons(mouse::Driver.Buttons & ~ButtonBit(e.button.button));
      return true;
    default:
      return false;
  }
}

bool IsButton(const SDL_Event& e) {
  return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
}

// Stops after a button change, so that the program's next mouse read sees the press before
// the release of a quick click is taken (the rest stays queued for the next poll).
bool Pump() {
  if (!State.video) return false;
  bool any = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    any = Handle(e) || any;
    if (IsButton(e)) break;
  }
  return any;
}

bool Wait(std::uint32_t ms) {
  if (!State.video) {
    SDL_Delay(std::min(ms, kNoWindowWaitMs));
    return false;
  }
  SDL_Event e;
  bool input = false;
  if (ms == kWaitForInput ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, static_cast<int>(ms))) {
    input = Handle(e);
    if (!IsButton(e)) input = Pump() || input;
  }
  return input;
}

void Sleep(std::uint32_t ms) {
  const std::uint64_t end = NowMs() + ms;
  for (std::uint64_t now = NowMs(); now < end; now = NowMs())
    Wait(static_cast<std::uint32_t>(end - now));
}

// A signal ends the wait for input through this pipe: the handler writes a byte, a thread
// that blocks on the pipe puts a quit event into SDL's queue (which a handler must not
// touch), and the waiting poll wakes up and sees the quit.
int SignalPipe[2] = {-1, -1};

void WatchSignals() {
  for (;;) {
    char byte = 0;
    const ssize_t got = read(SignalPipe[0], &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

// Ends the program in order, from a signal handler or an X error handler: neither may touch
// SDL's queue or make X requests.
void WakeToQuit() {
  SignalQuit();
  const int saved = errno;
  const char byte = 1;
  static_cast<void>(write(SignalPipe[1], &byte, 1));
  errno = saved;
}

void OnSignal(int) {
  WakeToQuit();
}

}  // namespace

void ShowStartFailure(const std::string& lines) {
  std::string text = lines;
  if (!State.failure.empty()) text += State.failure + "\n";
  // The dialogue needs a display of its own; without one it fails quietly, as it should.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Nutrobix: Start misslungen", text.c_str(),
                           nullptr);
}

void Install(const Settings& settings) {
  State.picture.filter = settings.pixels ? scale::Filter::kPixels : scale::Filter::kSharp;
  State.title = settings.title;
  if (SignalPipe[0] < 0 && pipe2(SignalPipe, O_CLOEXEC) == 0) std::thread(WatchSignals).detach();
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  InstallDevice({OpenScreen, CloseScreen, Present, Pump, Wait, Sleep, Tone, ToneOff, NowMs});
}

}  // namespace platform::sdl
