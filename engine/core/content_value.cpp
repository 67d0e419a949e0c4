/*
 * Words a value's kind for error messages by its variant index, so the cases must keep the order
 * of the variant's alternatives.
 */
#include "engine/core/content_value.h"

namespace engine {

const char* ContentValue::kindName() const {
    switch (data.index()) {
        case 0: return "null";
        case 1: return "a boolean";
        case 2: return "a whole number";
        case 3: return "a number";
        case 4: return "a string";
        case 5: return "an array";
        case 6: return "an object";
    }
    return "a value";
}

}  // namespace engine
