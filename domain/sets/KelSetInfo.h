#pragma once
#include "objects/KelSchema.h"
#include "objects/KelValue.h"

#include <cstdint>
#include <string>
#include <vector>

// The info row of one element of a project set. As a schema it names the columns of
// the set's table; its members hold the element's values in those columns. Concrete
// row classes build their schema in their constructor and move their members to and
// from a value list in that column order (getValues, setValues).
class KelSetInfo : public KelSchema {
public:
    KelSetInfo();
    KelSetInfo(const KelSetInfo& other);
    KelSetInfo& operator=(const KelSetInfo& other);
    ~KelSetInfo() override;

    // A new default row of the same class, owned by the caller.
    KelStream* createInstance() const override;
    using KelStream::createInstance;

    // Virtual operations after those of the schema, in slot order.
    virtual void getValues(std::vector<KelValue>* values);
    virtual void setValues(std::vector<KelValue> values);

    // Sets both m_loaded and m_streamRead.
    void setLoaded(bool value);

    std::string m_name;
    std::string m_comment;
    std::string m_key;
    int32_t m_type = 0;
    long long m_timeStamp = 0;  // seconds since 1970-01-01 UTC
    int32_t m_elementSize = 0;
    int32_t m_show = 0;
    int32_t m_transparency = 0;  // percent, 0 opaque
    int32_t m_red = 0;
    int32_t m_green = 0;
    int32_t m_blue = 0;
    int32_t m_rendering = 0;
    int32_t m_display = 0;
    bool m_usingColor = true;
    std::string m_layers;  // layer identifiers separated by ","
    bool m_loaded = false;
    bool m_streamRead = false;
    std::vector<KelValue> m_values;
};
