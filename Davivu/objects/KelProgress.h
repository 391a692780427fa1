#pragma once
#include <cstdint>
#include <string>

// The channel through which a long operation reports how far it has come and learns
// that it should stop. Four pointers lead to a value in per mille (0 to 1000), a
// title, a text (buffers of at least 100 bytes) and a stop flag; by default they
// lead to the record's own storage. A progress window aims them at its own
// variables, the worker writes value, title and text and reads the stop flag.
//
// The targets are shared between threads: the value and the stop flag are read and
// written atomically, the texts under the lock kel::progressTextMutex(). Every change
// is counted (kel::progressChangeCount) and runs the display's pump, and so does
// reading the stop flag, so a window on the UI thread stays alive while the UI thread
// works. The record never owns its targets; a null target makes setters do nothing
// and getters give 0, false or an empty text.
class KelProgress {
public:
    KelProgress();
    // A copy is a fresh record aimed at its own storage.
    KelProgress(const KelProgress& other);
    // Copies the storage and the pointers; a pointer into the source's own storage
    // is aimed at this record's own storage instead.
    KelProgress& operator=(const KelProgress& other);

    // Clears the own storage and aims the pointers at it.
    void clearProgress() const;
    // Aims the pointers at the own storage without clearing it.
    void resetProgressPtr() const;
    // Aims each pointer whose argument is not null at that argument.
    void setProgressPtr(int32_t* value, char* title, char* text, bool* stop) const;
    // Takes over each of the other record's pointers that is not null.
    void setProgressPtr(KelProgress& other);

    int32_t getProgressValue() const;
    void setProgressValue(int32_t value) const;
    // Raises the value to at least `value` and returns the value now held.
    int32_t setUpProgressValue(int32_t value) const;
    // Writes fraction * 1000 truncated toward zero.
    void setProgressFraction(double fraction) const;
    // Raises the value to at least fraction * 1000 and returns the value held / 1000.
    double setUpProgressFraction(double fraction) const;
    void setProgressStop(bool stop) const;
    bool getProgressStop() const;
    // Texts keep at most 99 bytes (cut inside a character if need be).
    void setProgressTitle(const std::string& title) const;
    std::string getProgressTitle() const;
    void setProgressText(const std::string& text) const;
    std::string getProgressText() const;

protected:
    // Copies all four pointers of the other record, null ones included.
    void copyProgressPtr(const KelProgress& other) const;

private:
    static constexpr int kTextSize = 100;

    mutable bool ownStop = false;
    mutable int32_t ownValue = 0;
    mutable char ownTitle[kTextSize] = {};
    mutable char ownText[kTextSize] = {};
    mutable bool* stopPtr = nullptr;
    mutable int32_t* valuePtr = nullptr;
    mutable char* titlePtr = nullptr;
    mutable char* textPtr = nullptr;
};
