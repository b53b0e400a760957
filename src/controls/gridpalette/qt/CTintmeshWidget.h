#pragma once
// The grid palette control as a Qt widget: it owns a CTintmeshCtrl, shows the image the core
// paints with one blit, forwards mouse, keys, timers and drag and drop to it, and exposes the
// control's properties, methods and events (as Qt signals). Clipboard and drag data carry the
// exact "ZQ.Colors2" bytes, so blocks move between grids of different programs too.
#include <QList>
#include <QWidget>
#include <functional>
#include <map>

#include "controls/gridpalette/CTintmeshCtrl.h"
#include "controls/gridpalette/qt/CTintmeshTextRenderer.h"
#include "framework/CSurface.h"

class QDrag;
class QMimeData;

namespace zq {

class CTintmeshWidget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool EnableInsertMode READ GetEnableInsertMode WRITE SetEnableInsertMode)
  Q_PROPERTY(bool EnableShadowPalette READ GetEnableShadowPalette WRITE SetEnableShadowPalette)
  Q_PROPERTY(int style READ GetStyle WRITE SetStyle)
  Q_PROPERTY(bool EnableLineDraw READ GetEnableLineDraw WRITE SetEnableLineDraw)
  Q_PROPERTY(short SelectMode READ GetSelectMode WRITE SetSelectMode)

public:
  explicit CTintmeshWidget(QWidget* parent = nullptr);
  ~CTintmeshWidget() override;

  CTintmeshCtrl& Core() { return m_core; }
  const CTintmeshCtrl& Core() const { return m_core; }

  // Clipboard and timers through zq::Platform() instead of Qt's own (a host that scripts its
  // platform in tests); the default is Qt's clipboard and timers.
  void UsePlatformServices(bool on) { m_usePlatform = on; }

  // Properties.
  bool GetEnableInsertMode() const { return m_core.GetEnableInsertMode(); }
  void SetEnableInsertMode(bool on) { m_core.SetEnableInsertMode(on); }
  bool GetEnableShadowPalette() const { return m_core.GetEnableShadowPalette(); }
  void SetEnableShadowPalette(bool on) { m_core.SetEnableShadowPalette(on); }
  int GetStyle() const { return m_core.GetStyle(); }
  void SetStyle(int style) { m_core.SetStyle(style); }
  bool GetEnableLineDraw() const { return m_core.GetEnableLineDraw(); }
  void SetEnableLineDraw(bool on) { m_core.SetEnableLineDraw(on); }
  short GetSelectMode() const { return m_core.GetSelectMode(); }
  void SetSelectMode(short mode) { m_core.SetSelectMode(mode); }

  // Methods, in dispatch order.
  Q_INVOKABLE void SetViewPort(short x, short y, short offset) { m_core.SetViewPort(x, y, offset); }
  Q_INVOKABLE bool SetPaletteSize(short max) { return m_core.SetPaletteSize(max); }
  Q_INVOKABLE qint32 GetPalette(short i) const { return m_core.GetPalette(i); }
  Q_INVOKABLE void SetPalette(short i, qint32 col) { m_core.SetPalette(i, col); }
  Q_INVOKABLE bool SetDefault() { return m_core.SetDefault(); }
  Q_INVOKABLE short GetPaletteSize() const { return m_core.GetPaletteSize(); }
  short GetViewPort(short& x, short& y) const { return m_core.GetViewPort(x, y); }
  Q_INVOKABLE bool SetSelection(short selector, short no) { return m_core.SetSelection(selector, no); }
  Q_INVOKABLE short GetSelection(short selector) const { return m_core.GetSelection(selector); }
  Q_INVOKABLE bool SetSelections(short left, short top, short right, short bottom) {
    return m_core.SetSelections(left, top, right, bottom);
  }
  bool GetSelections(short& left, short& top, short& right, short& bottom) const {
    return m_core.GetSelections(left, top, right, bottom);
  }
  Q_INVOKABLE bool CopyToClipboard() { return m_core.CopyToClipboard(); }
  Q_INVOKABLE bool CanPaste() { return m_core.CanPaste(); }
  Q_INVOKABLE bool Paste(short x, short y) { return m_core.Paste(x, y); }
  Q_INVOKABLE quint32 CreatePalette() const { return m_core.CreatePalette(); }
  Q_INVOKABLE short HitTest(qint32 x, qint32 y) {
    SyncSize();
    return m_core.HitTest(x, y);
  }
  Q_INVOKABLE void RecalcLayout() {
    m_core.RecalcLayout();
    update();
  }
  Q_INVOKABLE qint32 GetFlag(short i) const { return m_core.GetFlag(i); }
  Q_INVOKABLE bool SetFlag(short i, qint32 flag) { return m_core.SetFlag(i, flag); }
  Q_INVOKABLE void InvertCheckSelections(short column, short row) { m_core.InvertCheckSelections(column, row); }
  Q_INVOKABLE bool IsSelect(short column, short row) const { return m_core.IsSelect(column, row); }
  Q_INVOKABLE qint32 GetWindowsPalette(short i) const { return m_core.GetWindowsPalette(i); }
  Q_INVOKABLE void SetWindowsPalette(short i, qint32 colour) { m_core.SetWindowsPalette(i, colour); }
  bool GetSelectLine(short& start, short& len) const { return m_core.GetSelectLine(start, len); }
  Q_INVOKABLE void Refresh() { update(); }
  Q_INVOKABLE void AboutBox() { m_core.AboutBox(); }

  // The widget's image as it would be painted (tests and screenshots).
  QImage Render();

  QSize sizeHint() const override { return QSize(260, 260); }
  QSize minimumSizeHint() const override { return QSize(32, 32); }

signals:
  // The control's own events, in event order.
  void Copied(short left, short top, short width, short height);
  void Pasted(short x, short y);
  void ThumbMove(short idThumb, short index);
  void ClickPalette(short index);
  void LineCopied(short start, short len);
  void Moved(const QList<qint32>& mapping);
  // The standard events (button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt).
  void Click();
  void DblClick();
  void MouseDown(short button, short shift, int x, int y);
  void MouseMove(short button, short shift, int x, int y);
  void MouseUp(short button, short shift, int x, int y);
  void KeyDown(short keyCode, short shift);
  void KeyPress(short keyAscii);
  void KeyUp(short keyCode, short shift);

protected:
  // Runs a drag the control started; the action the target took. Tests replace it to deliver
  // the data to another widget without a window system.
  virtual Qt::DropAction ExecDrag(QDrag* drag);

  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

private:
  // The window services the core asks for.
  class Site : public CTintmeshSite {
  public:
    explicit Site(CTintmeshWidget& w) : m_w(w) {}
    void Invalidate() override { m_w.update(); }
    DropEffect DoDragDrop(const CDataObject& data) override { return m_w.RunDrag(data); }
    void SetClipboard(const CDataObject& data) override;
    CDataObject GetClipboard() override;
    int SetTimer(int milliseconds, std::function<void()> callback) override;
    void KillTimer(int id) override;
    void ShowAbout(const std::string& text, const std::string& caption) override;

  private:
    CTintmeshWidget& m_w;
  };

  // The core's events as Qt signals.
  class Relay : public ITintmeshEvents {
  public:
    explicit Relay(CTintmeshWidget& w) : m_w(w) {}
    void Copied(int16_t l, int16_t t, int16_t w, int16_t h) override { emit m_w.Copied(l, t, w, h); }
    void Pasted(int16_t x, int16_t y) override { emit m_w.Pasted(x, y); }
    void ThumbMove(int16_t id, int16_t index) override { emit m_w.ThumbMove(id, index); }
    void ClickPalette(int16_t index) override { emit m_w.ClickPalette(index); }
    void LineCopied(int16_t start, int16_t len) override { emit m_w.LineCopied(start, len); }
    void Moved(const int32_t* mapping, int count) override { emit m_w.Moved(QList<qint32>(mapping, mapping + count)); }

  private:
    CTintmeshWidget& m_w;
  };

  DropEffect RunDrag(const CDataObject& data);
  // A hidden widget gets its resize event only when shown: lay out for the current size now.
  void SyncSize();
  void SyncSystemColors();
  void PaintSurface();
  static QMimeData* ToMime(const CDataObject& data);
  static CDataObject FromMime(const QMimeData* mime);

  // Declared before the core, which kills its timer when it goes.
  std::map<int, std::function<void()>> m_timers;  // Qt timer id -> callback
  std::map<int, bool> m_platformTimers;           // ids the platform handed out
  Site m_site;
  Relay m_relay;
  CTintmeshTextRenderer m_text;
  CTintmeshCtrl m_core;
  CSurface m_surface;
  bool m_usePlatform = false;
  bool m_pendingDblClick = false;
};

}  // namespace zq
