#include "sets/SectionSet.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double degreesToRadians = 0.017453292519943;

double dropTiny(double value)
{
    return std::fabs(value) < 0.0001 ? 0.0 : value;
}

// The prefix and the number: a sign, six integer digits and two decimals; a negative
// value puts its minus sign first in a ten-character field. Any prefix length fits.
std::string seriesName(const std::string& prefix, double value)
{
    char number[64];
    if (value < 0)
        std::snprintf(number, sizeof number, "%010.2lf", value);
    else
        std::snprintf(number, sizeof number, "+%09.2lf", value);
    return prefix + number;
}

} // namespace

void SectionSet::generateSections(KelSection& section, int count, double firstNumber, double numberStep,
                                  int direction, std::string prefix, bool fixNumberFormat, int numberFormat,
                                  std::string path)
{
    double azimuth = 0, dip = 0, front = 0, back = 0, x0 = 0, y0 = 0, z0 = 0;
    section.getAngles(&azimuth, &dip);
    section.getCorridor(&front, &back);
    section.getAnchorPoint(&x0, &y0, &z0);
    const double width = front + back;
    const double a = azimuth * degreesToRadians;
    const double d = dip * degreesToRadians;
    const double dx = dropTiny(std::sin(a) * std::cos(d) * width * direction);
    const double dy = dropTiny(std::cos(a) * std::cos(d) * width * direction);
    const double dz = dropTiny(std::sin(d) * width * direction);

    for (int i = 0; i < count; ++i) {
        section.setName(seriesName(prefix, firstNumber + i * numberStep));
        if (fixNumberFormat)
            section.normalizeName(numberFormat + 2, 2);
        const int32_t found = findName(section.getName());
        section.setAnchorPoint(x0 + (i + 1) * dx, y0 + (i + 1) * dy, z0 + (i + 1) * dz);
        if (found < 0)
            addSection(section, true, "", path);
        else
            setSection(found, section);
    }
}

void SectionSet::copyFormatTo(std::string name)
{
    const int32_t index = findSectionIndexByName(name);
    KelSection* target = index >= 0 ? getSectionPtr(index) : nullptr;
    if (!target)
        return;
    setUndo(*target, 1, "Copy Format " + name);
    double azimuth = 0, dip = 0, x = 0, y = 0, z = 0, width = 0, height = 0;
    m_selection.getAngles(&azimuth, &dip);
    m_selection.getCameraPosition(&x, &y, &z);
    m_selection.getCameraWindow(&width, &height);
    target->setAngles(azimuth, dip);
    target->setCameraPosition(x, y, z);
    target->setCameraWindow(width, height);
}

void SectionSet::applySameView(long index, std::vector<long> indexes)
{
    KelSection* source = getSectionPtr(static_cast<int32_t>(index));
    if (!source)
        return;
    double x = 0, y = 0, z = 0, width = 0, height = 0;
    source->getCameraPosition(&x, &y, &z);
    source->getCameraWindow(&width, &height);
    for (long targetIndex : indexes) {
        KelSection* target = getSectionPtr(static_cast<int32_t>(targetIndex));
        if (!target)
            continue;
        setUndo(*target, 1, "Apply Same View " + target->getName());
        target->setCameraWindow(width, height);
        target->setCameraPosition(x, y, z);
        target->setPreferedCamera(false);
    }
}

void SectionSet::updateSectionViewPort(double ratio)
{
    auto fit = [ratio](KelSection& section) {
        double width = 0, height = 0;
        section.getCameraWindow(&width, &height);
        if (width > height)
            height = width / ratio;
        else
            width = height * ratio;
        section.setCameraWindow(width, height);
        section.setModification(true);
    };
    const int32_t count = size();
    for (int32_t i = 0; i < count; ++i) {
        if (KelSection* section = getSectionPtr(i))
            fit(*section);
    }
    fit(m_currentSection);
}
