#pragma once
// Environment variables a test changes, put back as they were (set to their value, or unset) when
// it ends.
#include <QByteArray>
#include <QtGlobal>

#include <initializer_list>
#include <vector>

class SavedVariables {
public:
    SavedVariables(std::initializer_list<const char*> names)
    {
        for (const char* name : names) saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    ~SavedVariables()
    {
        for (const Saved& one : saved_) one.was ? qputenv(one.name, one.value) : qunsetenv(one.name);
    }
    SavedVariables(const SavedVariables&) = delete;
    SavedVariables& operator=(const SavedVariables&) = delete;

private:
    struct Saved {
        const char* name;
        bool was;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};
