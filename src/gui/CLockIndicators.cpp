/*
 * Shows three permanent status-bar panes for Caps Lock, Num Lock and Scroll Lock, enabled while
 * the lock is on and disabled while it is off. The nested X11 helper loads libX11 at run time,
 * opens a display and interns the three indicator names; when that succeeds, a 250 ms timer calls
 * Refresh, which reads each indicator through XKB. When it fails, the application-wide event
 * filter flips the stored state on each lock key press seen by the focused window. Refresh and the
 * filter both end in Show, which copies m_on into the labels. The destructor removes the filter
 * and deletes the helper, which closes the display and the library.
 */
#include "gui/CLockIndicators.h"

#include <dlfcn.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

namespace zq {

// The few X library entry points the panes need, found at run time so that the program does
// not depend on the X library where there is no X server.
struct CLockIndicators::X11 {
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  using InternAtom = unsigned long (*)(void*, const char*, int);
  using GetNamedIndicator = int (*)(void*, unsigned long, int*, int*, void*, int*);

  void* lib = nullptr;
  void* display = nullptr;
  CloseDisplay closeDisplay = nullptr;
  GetNamedIndicator getNamed = nullptr;
  // Index 0 is Caps Lock, 1 Num Lock and 2 Scroll Lock, the same order as the labels, m_on and the
  // key mapping in eventFilter.
  std::array<unsigned long, 3> atoms{};

  static X11* Open() {
    // Only the xcb platform plugin runs on an X server; on any other platform Open returns nullptr
    // and the panes count key presses instead.
    if (QGuiApplication::platformName() != "xcb") return nullptr;
    void* lib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    auto open = reinterpret_cast<OpenDisplay>(::dlsym(lib, "XOpenDisplay"));
    auto close = reinterpret_cast<CloseDisplay>(::dlsym(lib, "XCloseDisplay"));
    auto intern = reinterpret_cast<InternAtom>(::dlsym(lib, "XInternAtom"));
    auto named = reinterpret_cast<GetNamedIndicator>(::dlsym(lib, "XkbGetNamedIndicator"));
    // The display is opened only when all four entry points resolved; a null name makes
    // XOpenDisplay use the default display.
    void* display = open && close && intern && named ? open(nullptr) : nullptr;
    if (!display) {
      ::dlclose(lib);
      return nullptr;
    }
    auto* x = new X11;
    x->lib = lib;
    x->display = display;
    x->closeDisplay = close;
    x->getNamed = named;
    const char* names[3] = {"Caps Lock", "Num Lock", "Scroll Lock"};
    // An only_if_exists argument of 0 makes XInternAtom create any name the server does not know
    // yet.
    for (size_t i = 0; i < 3; ++i) x->atoms[i] = intern(display, names[i], 0);
    return x;
  }
  ~X11() {
    if (display) closeDisplay(display);
    if (lib) ::dlclose(lib);
  }
  bool Read(size_t which, bool& on) const {
    int state = 0;
    // A zero atom or a failed XKB call returns false and leaves on untouched, so that pane keeps
    // its last value.
    if (!atoms[which] || !getNamed(display, atoms[which], nullptr, &state, nullptr, nullptr)) return false;
    on = state != 0;
    return true;
  }
};

CLockIndicators::CLockIndicators(QStatusBar* bar) : QObject(bar) {
  const char* texts[3] = {"CAP", "NUM", "SCRL"};
  for (size_t i = 0; i < 3; ++i) {
    m_labels[i] = new QLabel(texts[i]);
    bar->addPermanentWidget(m_labels[i]);
  }
  m_x11 = X11::Open();
  if (m_x11) {
    // The lock may change in another program: the panes follow the keyboard.
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CLockIndicators::Refresh);
    m_timer->start(250);
  }
  // Installed on the application, the filter sees the events of every object, not just those of
  // the status bar.
  qApp->installEventFilter(this);
  // In counting mode m_on starts all false, so the three panes start disabled.
  Refresh();
}

CLockIndicators::~CLockIndicators() {
  qApp->removeEventFilter(this);
  delete m_x11;
}

void CLockIndicators::Refresh() {
  if (m_x11)
    for (size_t i = 0; i < 3; ++i) m_x11->Read(i, m_on[i]);
  Show();
}

void CLockIndicators::Show() {
  for (size_t i = 0; i < 3; ++i) m_labels[i]->setEnabled(m_on[i]);
}

bool CLockIndicators::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    int which = -1;
    if (k->key() == Qt::Key_CapsLock) which = 0;
    if (k->key() == Qt::Key_NumLock) which = 1;
    if (k->key() == Qt::Key_ScrollLock) which = 2;
    // A key event reaches several objects; only the focused window's counts.
    if (which >= 0 && watched == static_cast<QObject*>(QApplication::focusWindow())) {
      if (m_x11)
        QTimer::singleShot(0, this, &CLockIndicators::Refresh);
      else
        m_on[size_t(which)] = !m_on[size_t(which)];
      Show();
    }
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace zq
