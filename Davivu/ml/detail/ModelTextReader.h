#pragma once
// Reads the learners' bracketed model texts: a block is "( v1", its fields, and tokens up
// to the matching ")", so a reader skips fields that a later writer appended.
#include <sstream>
#include <stdexcept>
#include <string>

namespace kel::ml {

class ModelTextReader {
public:
    explicit ModelTextReader(const std::string& text) : in(text) {}

    std::string token()
    {
        std::string t;
        if (!(in >> t))
            throw std::runtime_error("model text ends too early");
        return t;
    }

    template <typename T>
    T number()
    {
        const std::string t = token();
        std::istringstream one(t);
        T value{};
        if (!(one >> value))
            throw std::runtime_error("'" + t + "' is not a number");
        return value;
    }

    void open()
    {
        if (token() != "(" || token() != "v1")
            throw std::runtime_error("a block does not start with \"( v1\"");
    }

    void close()
    {
        int depth = 1;
        while (depth > 0) {
            const std::string t = token();
            if (t == "(")
                ++depth;
            else if (t == ")")
                --depth;
        }
    }

private:
    std::istringstream in;
};

} // namespace kel::ml
