#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

// The converter's list: a contiguous sequence whose subscript extends it on demand.
// New elements take the array's fill value: value-initialised (0, 0.0, an empty
// array) unless the owner gave another one. Arrays are values: copies are deep,
// a moved-from array is empty.
template <class T>
class array {
public:
    array() = default;
    explicit array(const T& fill) : m_fill(fill) {}

    array(const array&) = default;
    array& operator=(const array&) = default;
    array(array&& other) noexcept : m_items(std::move(other.m_items)), m_fill(other.m_fill)
    {
        other.m_items = std::vector<T>();
    }
    array& operator=(array&& other) noexcept
    {
        if (this != &other) {
            m_items = std::move(other.m_items);
            m_fill = other.m_fill;
            other.m_items = std::vector<T>();
        }
        return *this;
    }
    ~array() = default;

    // Grows first when i is at or beyond the size: the capacity becomes exactly 2 i when
    // it was smaller, then the size i + 1. Throws std::length_error when 2 i exceeds what
    // the platform can hold (every negative index converted to unsigned does).
    T& operator[](std::uint64_t i)
    {
        if (i < m_items.size())
            return m_items[i];
        if (i > m_items.max_size() / 2)
            throw std::length_error("array: index beyond the largest possible size");
        if (i >= m_items.capacity() && m_items.capacity() < 2 * i)
            m_items.reserve(2 * i);
        m_items.resize(i + 1, m_fill);
        return m_items[i];
    }

    // Destroys every element; the capacity is kept.
    void clear() { m_items.clear(); }

    std::size_t size() const { return m_items.size(); }
    std::size_t capacity() const { return m_items.capacity(); }

    const T& fill() const { return m_fill; }
    void setFill(const T& fill) { m_fill = fill; }

    // Reads element i without growing: the fill value beyond the end.
    const T& peek(std::uint64_t i) const { return i < m_items.size() ? m_items[i] : m_fill; }

private:
    std::vector<T> m_items;
    T m_fill{};
};
