#pragma once
// The trap every routine of substance puts around its body: a failure becomes the current
// error, the pointer is set back, the failure is reported with the routine's place, module and
// name, and the routine gives its neutral result.
//
//   return trapped(1084, "Aloitus", "gPT", QString(), [&] { ...; return value; });
//
// A routine that tells how far it got passes a step text that its body keeps up to date.
#include "core/virheraportti.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <type_traits>

inline void reportTrapped(int place, const char* module, const char* routine, const QString* step)
{
    vb::captureCurrentException();
    ui::restorePointer();
    se_VirheRaportti(place, QString::fromUtf8(module), QString::fromUtf8(routine),
                     step ? std::optional<QString>(*step) : std::nullopt);
}

template <class R, class F>
R trapped(int place, const char* module, const char* routine, R neutral, F&& body, const QString* step = nullptr)
{
    try {
        return body();
    } catch (...) {
        reportTrapped(place, module, routine, step);
        return neutral;
    }
}

template <class F>
void trapped(int place, const char* module, const char* routine, F&& body, const QString* step = nullptr)
{
    try {
        body();
    } catch (...) {
        reportTrapped(place, module, routine, step);
    }
}
