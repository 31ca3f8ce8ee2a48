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

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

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

// The same trap for a routine that holds what other workstations wait for (a company, a swap):
// the failure is kept and reported only once the routine has let go of it, as nobody is asked
// anything while others wait. The first failure is kept.
class LaterReport {
public:
    template <class R, class F>
    R trapped(int place, const char* module, const char* routine, R neutral, F&& body, const QString* step = nullptr)
    {
        try {
            return body();
        } catch (...) {
            keep(place, module, routine, step);
            return neutral;
        }
    }

    // Reports the failure kept, if any, as the trap would have where it was caught.
    void report()
    {
        if (!failure_) return;
        try {
            std::rethrow_exception(std::exchange(failure_, nullptr));
        } catch (...) {
            reportTrapped(place_, module_, routine_, step_ ? &*step_ : nullptr);
        }
    }

private:
    void keep(int place, const char* module, const char* routine, const QString* step)
    {
        if (failure_) return;
        failure_ = std::current_exception();
        place_ = place;
        module_ = module;
        routine_ = routine;
        if (step) step_ = *step;
    }

    std::exception_ptr failure_;
    int place_ = 0;
    const char* module_ = nullptr;
    const char* routine_ = nullptr;
    std::optional<QString> step_;
};
