/*
 * Turns a float into text through a default-formatted string stream.
 */
#include "progression/CardText.h"

#include <sstream>

namespace swingshot {

std::string CardNumber(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace swingshot
