#pragma once
// A map of a bounded number of entries that forgets the one used longest ago when it is full.
#include <QHash>
#include <QString>
#include <list>
#include <utility>

namespace jet::detail {

template <class Value>
class LruCache {
public:
    explicit LruCache(int capacity) : capacity_(capacity) {}

    // The entry, now the most recently used; null when there is none.
    Value* find(const QString& key)
    {
        const auto it = index_.constFind(key);
        if (it == index_.constEnd()) return nullptr;
        order_.splice(order_.begin(), order_, *it);
        return &order_.front().second;
    }

    Value& insert(const QString& key, Value value)
    {
        if (Value* present = find(key)) return *present = std::move(value);
        if (int(order_.size()) >= capacity_) {
            index_.remove(order_.back().first);
            order_.pop_back();
        }
        order_.emplace_front(key, std::move(value));
        index_.insert(key, order_.begin());
        return order_.front().second;
    }

    void clear()
    {
        index_.clear();
        order_.clear();
    }

private:
    using Entries = std::list<std::pair<QString, Value>>;
    int capacity_;
    Entries order_;  // most recently used first
    QHash<QString, typename Entries::iterator> index_;
};

}  // namespace jet::detail
