#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {
namespace {

class SystemClipboard : public Clipboard {
public:
    QString text() const override { return QGuiApplication::clipboard()->text(); }
    void setText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
    void clear() override { QGuiApplication::clipboard()->clear(); }
};

Clipboard*& installed()
{
    static Clipboard* current = new SystemClipboard;
    return current;
}

}  // namespace

Clipboard& clipboard()
{
    return *installed();
}

RecordingClipboard::RecordingClipboard() : previous_(installed())
{
    installed() = this;
}

RecordingClipboard::~RecordingClipboard()
{
    installed() = previous_;
}

void RecordingClipboard::setText(const QString& text)
{
    if (refusals > 0) {
        --refusals;
        return;
    }
    text_ = text;
    written << text;
}

}  // namespace ui
