#pragma once

#include <QList>
#include <QtGlobal>

namespace wirs::generator {

// SplitMix64 with our own range functions: the standard distributions differ between library
// implementations, and generated registers and demo files must come out byte for byte the same
// wherever they are built.
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}

    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // 0 .. n-1; the modulo bias is far below anything a test data set could show.
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<quint64>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }

    // Index chosen with the given relative weights.
    int weighted(const QList<int> &weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total);
        for (int i = 0; i < weights.size(); ++i) {
            if (r < weights[i])
                return i;
            r -= weights[i];
        }
        return static_cast<int>(weights.size()) - 1;
    }

    template <typename T> const T &pick(const QList<T> &items)
    {
        return items[below(static_cast<int>(items.size()))];
    }

    template <typename T> void shuffle(QList<T> &items)
    {
        for (qsizetype i = items.size() - 1; i > 0; --i)
            items.swapItemsAt(i, below(static_cast<int>(i + 1)));
    }

private:
    quint64 m_state;
};

} // namespace wirs::generator
