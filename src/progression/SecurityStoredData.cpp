#include "progression/SecurityStoredData.h"

#include <utility>

void SecurityStoredData::SetData(std::string _prefix, std::string _suffix, int _password, bool _convert) {
    prefix = std::move(_prefix);
    suffix = std::move(_suffix);
    password = _password;
    convertUnsecuredData = _convert;
}
