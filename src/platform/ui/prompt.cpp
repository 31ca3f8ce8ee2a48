/*
 * Routes the free prompt functions to an installed service or, while none is installed, to one Qt
 * service built on first use.
 */
#include "platform/ui/prompt.h"

#include "platform/ui/qt_prompts.h"

#include <QGuiApplication>

namespace ui {
namespace {
PromptService* installed = nullptr;
}

PromptService& prompts()
{
    static auto* qtService = new QtPromptService;
    return installed ? *installed : *qtService;
}

void setPromptService(PromptService* service)
{
    installed = service;
}

int MsgBox(const QString& text, int flags, const QString& title)
{
    return prompts().message(Message{text, flags, title});
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return prompts().input(prompt, title, defaultText).value_or(QString());
}

void restorePointer()
{
    // Override cursors stack, so they are popped until none is left; one restore would only
    // uncover the cursor beneath.
    if (qGuiApp)
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace ui
