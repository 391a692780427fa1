#include "objects/KelElement.h"

#include "util/Fnv1a.h"

#include <ctime>

std::string KelElement::userName;

KelElement::KelElement() = default;

void KelElement::setModification(bool changed)
{
    modified = changed;
    repaint = changed;
    if (changed)
        repaintedDependencies.clear();
}

void KelElement::addToLog(std::string text, bool restart)
{
    modified = true;
    if (restart)
        log.clear();
    log += getLogHeader();
    log += text;
    setModification(true);
}

void KelElement::setLog(std::string newLog)
{
    modified = true;
    log = std::move(newLog);
    setModification(true);
}

std::string KelElement::getLog() const
{
    return log;
}

void KelElement::setRepaintState(bool needsRepaint)
{
    repaint = needsRepaint;
    if (needsRepaint)
        repaintedDependencies.clear();
}

void KelElement::setDependencyRepainted(int32_t dependent)
{
    repaintedDependencies.insert(dependent);
}

bool KelElement::needRepaintDependency(int32_t dependent) const
{
    return repaintedDependencies.count(dependent) == 0;
}

void KelElement::setUserName(std::string name)
{
    userName = std::move(name);
}

std::string KelElement::getUserName()
{
    return userName;
}

std::string KelElement::getLogHeader()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string header = "\n \n" + userName + " ";
    header += std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
              std::to_string(local.tm_mday);
    header += "   " + std::to_string(local.tm_hour) + (local.tm_min < 10 ? ":0" : ":") +
              std::to_string(local.tm_min);
    header += "      ";
    return header;
}

int32_t KelElement::hashLong(int32_t seed, int32_t value)
{
    const uint32_t sum = static_cast<uint32_t>(seed) + static_cast<uint32_t>(value);
    return static_cast<int32_t>(kel::fnv1aLow32OfUint32(sum));
}

int32_t KelElement::hashDouble(int32_t seed, double value)
{
    const double positiveZero = value == 0.0 ? 0.0 : value;
    return hashLong(seed, static_cast<int32_t>(kel::fnv1aLow32(&positiveZero, sizeof positiveZero)));
}

int32_t KelElement::hashBool(int32_t seed, bool value)
{
    return hashDouble(seed, value ? 1.0 : 0.0);
}

int32_t KelElement::hashString(int32_t seed, std::string value)
{
    return hashLong(seed, static_cast<int32_t>(kel::fnv1aLow32(value)));
}
