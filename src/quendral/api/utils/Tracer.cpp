/*
 * Turns one host value into log text, choosing the form by the value's kind and calling itself for
 * array elements.
 */
#include "quendral/api/utils/Tracer.h"

namespace quendral {

void Tracer::appendValue(std::string& out, const host::Value& value) {
    if (value.is_string()) {
        out.append(value.get_ref<const std::string&>());
    } else if (value.is_boolean()) {
        out.append(value.get<bool>() ? "true" : "false");
    } else if (value.is_number()) {
        // Integers go through double too, so digits beyond 2^53 may be rounded.
        out.append(StringUtility::numberToText(value.get<double>()));
    } else if (value.is_array()) {
        // Nested arrays flatten: [1,[2,"a"]] becomes 1,2,a without brackets or quotes.
        bool first = true;
        for (const auto& element : value) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            appendValue(out, element);
        }
    } else if (value.is_null()) {
        out.append("null");
    } else {
        out.append(value.dump());
    }
}

}  // namespace quendral
