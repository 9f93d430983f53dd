#pragma once
// A short text in 15 bytes: a case's code, a respondent's identifier. Codes and identifiers are
// short, and a million records, each with std::strings of 32 bytes, made a third of the case
// model; a text of more than 13 bytes goes to the heap. Always followed by a NUL, like
// std::string.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace tarnwick {

class ShortText {
  public:
    ShortText() noexcept { Reset(); }
    ShortText(std::string_view text) { Adopt(text); }  // NOLINT: stands in for std::string
    ShortText(const ShortText& other) { Adopt(other.view()); }
    ShortText(ShortText&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        size_ = other.size_;
        other.Reset();
    }
    ShortText& operator=(const ShortText& other) {
        assign(other.view());
        return *this;
    }
    ShortText& operator=(ShortText&& other) noexcept {
        if (this != &other) {
            Free();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            size_ = other.size_;
            other.Reset();
        }
        return *this;
    }
    ShortText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    ~ShortText() { Free(); }

    // `text` may be a view of this code itself.
    void assign(std::string_view text) {
        ShortText made(text);
        *this = std::move(made);
    }
    void clear() noexcept {
        Free();
        Reset();
    }

    bool empty() const noexcept { return size() == 0; }
    size_t size() const noexcept {
        if (size_ != kOnHeap) return size_;
        uint32_t n = 0;
        std::memcpy(&n, bytes_ + sizeof(char*), sizeof n);
        return n;
    }
    const char* data() const noexcept {
        if (size_ != kOnHeap) return bytes_;
        const char* p = nullptr;
        std::memcpy(&p, bytes_, sizeof p);
        return p;
    }
    const char* c_str() const noexcept { return data(); }
    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); }  // NOLINT: as std::string
    std::string str() const { return std::string(view()); }
    bool starts_with(std::string_view prefix) const noexcept { return view().starts_with(prefix); }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }

    friend bool operator==(const ShortText& a, const ShortText& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const ShortText& a, std::string_view b) noexcept {
        return a.view() == b;
    }
    friend std::strong_ordering operator<=>(const ShortText& a, const ShortText& b) noexcept {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const ShortText& a, std::string_view b) noexcept {
        return a.view() <=> b;
    }
    friend std::ostream& operator<<(std::ostream& out, const ShortText& t) {
        return out << t.view();
    }

  private:
    static constexpr size_t kInline = 13;  // and its NUL
    static constexpr uint8_t kOnHeap = 0xFF;

    void Reset() noexcept {
        bytes_[0] = '\0';
        size_ = 0;
    }
    void Free() noexcept {
        if (size_ == kOnHeap) delete[] data();
    }
    // Fills a code that holds nothing.
    void Adopt(std::string_view text) {
        if (text.size() <= kInline) {
            // An empty view may have no data at all, which memcpy must not be given.
            if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
            bytes_[text.size()] = '\0';
            size_ = static_cast<uint8_t>(text.size());
            return;
        }
        char* p = new char[text.size() + 1];
        std::memcpy(p, text.data(), text.size());
        p[text.size()] = '\0';
        const auto n = static_cast<uint32_t>(text.size());
        std::memcpy(bytes_, &p, sizeof p);
        std::memcpy(bytes_ + sizeof p, &n, sizeof n);
        size_ = kOnHeap;
    }

    char bytes_[kInline + 1];  // the code and its NUL, or the heap's pointer and the size
    uint8_t size_;
};
static_assert(sizeof(ShortText) == 15 && alignof(ShortText) == 1);

}  // namespace tarnwick
