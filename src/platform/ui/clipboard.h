#pragma once
// The clipboard's text. The program reaches the clipboard only through clipboard(): the system's
// clipboard, or a RecordingClipboard that a test installs.
#include <QString>
#include <QStringList>

namespace ui {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void clear() = 0;
};

Clipboard& clipboard();

// A clipboard of its own that keeps every text written to it. It installs itself; the destructor
// puts back the clipboard that was in use before.
class RecordingClipboard : public Clipboard {
public:
    RecordingClipboard();
    ~RecordingClipboard() override;
    RecordingClipboard(const RecordingClipboard&) = delete;
    RecordingClipboard& operator=(const RecordingClipboard&) = delete;

    QString text() const override { return text_; }
    void setText(const QString& text) override;
    void clear() override { text_.clear(); }

    // Every text written, in order.
    QStringList written;
    // While above 0, a text set is not taken, as when another program holds the clipboard; each
    // refusal counts one down.
    int refusals = 0;

private:
    QString text_;
    Clipboard* previous_;
};

}  // namespace ui
