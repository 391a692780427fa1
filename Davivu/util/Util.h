#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Static helpers of the kernel for small, self-contained jobs. Texts are UTF-8; the
// letter and digit tests are on single ASCII bytes.
class Util {
public:
    // ---- Direction and rotation helpers ----------------------------------------------
    // Directions follow the field geologist: x east, y north, z up; azimuths in degrees
    // clockwise from north in [0, 360); dips in degrees from the horizontal, positive
    // upward. Plan rotations work in radians, counter-clockwise.
    static double bearing(double x1, double y1, double x2, double y2);
    static void getDirection(double x1, double y1, double z1, double x2, double y2, double z2,
                             double* azimuth, double* dip);
    // Turns the azimuth by 90 degrees (not brought back into [0, 360)); the dip is
    // left as it is.
    static void getPerpendicularDirection(double* dip, double* azimuth);
    static void getVectorFromAzDip(double azimuth, double dip, double* x, double* y, double* z);
    // A vector orthogonal to the input, not normalised; zero only for a zero input.
    static void getArbitraryOrthogonalVector(double x, double y, double z, double* ox, double* oy,
                                             double* oz);
    // The plan map x' = m0 x + m2 y + m4, y' = m1 x + m3 y + m5 of the
    // counter-clockwise rotation by angle (radians) about (cx, cy).
    static void computeRotationMatrix(double angle, double cx, double cy, double m[6]);
    static void applyRotationMatrix(double* x, double* y, const double m[6]);
    // count points x1, y1, x2, y2, ... on the circle, at k * 360 / count + 1 degrees
    // from +x, k = 1 .. count.
    static void circle(double cx, double cy, double radius, int count, std::vector<double>& list);

    // ---- Fixed-width records -----------------------------------------------------------
    // A field is addressed by the 1-based column of its first character and its width
    // (below 255). A bad column or width sets the error flag to 1 and gives 0; the flag
    // is never cleared, and a blank or malformed field reads as 0 without setting it.
    static int32_t ReadInt(const char* record, int32_t column, int32_t width, int32_t& error);
    static int32_t ReadLong(const char* record, int32_t column, int32_t width, int32_t& error);
    static float ReadFloat(const char* record, int32_t column, int32_t width, int32_t& error);
    static double ReadDouble(const char* record, int32_t column, int32_t width, int32_t& error);
    static char ReadChar(const char* record, int32_t column, int32_t& error);
    // Copies width characters (zero-padded past the record's end) into destination,
    // which holds at least width + 1 bytes, and ends it after them.
    static void ReadString(const char* record, int32_t column, int32_t width, char* destination,
                           int32_t& error);
    // Reads one line (LF or CR LF) into a record of exactly width - 1 characters,
    // blank-padded or cut (the rest of a long line is skipped), ended by a zero byte.
    // 1 while the file can be read further, 0 at its end or on a read error.
    static int32_t ReadLine(char* buffer, int32_t width, std::FILE* file);

    // ---- Texts and numbers -------------------------------------------------------------
    static std::string tolower(const std::string& text);
    static std::string toupper(const std::string& text);
    // x written in fixed notation with that many decimals and read back; a negative
    // count counts as 0, and a value that is not finite is returned as it is.
    static double round(double x, int32_t decimals);
    // Without the trailing run of digits and underscores.
    static std::string unnumberedString(const std::string& text);
    // Letters and digits kept (and "/" with keepSlash), every other byte "_".
    static std::string normString(const std::string& text, bool keepSlash);
    // Natural order: 1 when a sorts after b, -1 before, 0 equal ("Hole 9" < "Hole 10").
    static int32_t greatherThan(const std::string& a, const std::string& b);

    // ---- Program, user, clock ----------------------------------------------------------
    // The folder of the running program, without a trailing separator.
    static std::string getCurrentPath();
    // Local time as DD-MM-YYYY HH:MM.
    static std::string getCurrentDate();
    // Through the clipboard service; gives up silently when the clipboard is busy.
    static void copyTextToClipboard(const std::string& text);
    // prefix_n_DD_MM_YYYY_HH_MM_SS_counter, letters, digits and "_" only; the
    // process-wide counter makes keys of one second differ.
    static std::string makeKey(const std::string& prefix, int32_t number);
    // Starts or stops a named timer (monotonic clock) and adds the stopped span to its
    // total; with a path, writes every total ("name : value seconds", above 120 s in
    // minutes) to that file and forgets all timers.
    static void timerLog(const std::string& name, bool start, const std::string& path);
    // Appends the text and a line feed to a buffer; with a path, writes the buffer to
    // that file and empties it.
    static void logTest(const std::string& text, const std::string& path);
    // The login name of the user running the process.
    static std::string getWindowsUsername();

    // ---- Sample numbers: a prefix and a trailing run of digits ("DH0099") ------------
    // The number is 0 without a digit run or when the run exceeds 32 bits.
    static void parseSampleNumber(const std::string& sample, std::string& prefix, int32_t& number);
    // The next sample, keeping the digit run's width: DH0099 -> DH0100, ABC -> ABC1.
    static std::string incrementSampleNumber(const std::string& sample);
    // Prefixes byte by byte, then numbers; an empty b is smaller than anything.
    static bool isSampleGreater(const std::string& a, const std::string& b);
};
