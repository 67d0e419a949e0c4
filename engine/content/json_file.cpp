#include "engine/content/json_file.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the content value as the parser reads, with no recursion of its own, refusing to nest
// deeper than kMaxJsonDepth.
class ContentBuilder {
public:
    // Set when parsing stopped: the byte offset and what went wrong.
    std::size_t errorAt = 0;
    std::string problem;

    bool null() { return put(ContentValue{nullptr}); }
    bool boolean(bool b) { return put(ContentValue{b}); }
    bool number_integer(Json::number_integer_t n) { return put(ContentValue{std::int64_t{n}}); }
    bool number_unsigned(Json::number_unsigned_t n) {
        // Beyond the signed range it is still a number, just no whole number any field can hold;
        // keeping it as such lets the field say so instead of seeing it wrap to a negative.
        if (n > static_cast<Json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return put(ContentValue{static_cast<double>(n)});
        return put(ContentValue{static_cast<std::int64_t>(n)});
    }
    bool number_float(Json::number_float_t d, const std::string&) { return put(ContentValue{double{d}}); }
    bool string(std::string& s) { return put(ContentValue{std::move(s)}); }
    bool binary(Json::binary_t&) { return put(ContentValue{nullptr}); }
    bool start_object(std::size_t) { return open(ContentValue{ContentValue::Object{}}); }
    bool key(std::string& k) {
        keys_.push_back(std::move(k));
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(ContentValue{ContentValue::Array{}}); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        errorAt = position;
        problem = e.what();
        // nlohmann prefixes its own category ("[json.exception.parse_error.101] parse error at ...").
        if (const auto pos = problem.find("syntax error"); pos != std::string::npos) problem = problem.substr(pos);
        else if (const auto close = problem.find("] "); close != std::string::npos) problem = problem.substr(close + 2);
        return false;
    }

    ContentValue take() { return std::move(root_); }

private:
    bool open(ContentValue container) {
        if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            problem = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
            errorAt = std::numeric_limits<std::size_t>::max();
            return false;
        }
        open_.push_back(std::move(container));
        return true;
    }
    bool close() {
        ContentValue done = std::move(open_.back());
        open_.pop_back();
        return put(std::move(done));
    }
    bool put(ContentValue value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return true;
        }
        ContentValue& parent = open_.back();
        if (auto* array = std::get_if<ContentValue::Array>(&parent.data)) {
            array->push_back(std::move(value));
        } else {
            // A repeated key keeps its last value.
            std::get<ContentValue::Object>(parent.data).insert_or_assign(std::move(keys_.back()), std::move(value));
            keys_.pop_back();
        }
        return true;
    }

    std::vector<ContentValue> open_;
    std::vector<std::string> keys_;
    ContentValue root_;
};

std::string lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<ContentValue> parseJson(std::string_view text, const std::string& displayName, ContentErrors& errors) {
    ContentBuilder builder;
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        builder.problem = e.what();  // out of memory and the like: still an error, not an abort
    }
    if (parsed) return builder.take();
    if (builder.errorAt == std::numeric_limits<std::size_t>::max()) {
        errors.push_back({displayName, "", "not valid content: " + builder.problem});
    } else {
        errors.push_back({displayName, "",
                          "not valid JSON at " + lineAndColumn(text, builder.errorAt) + ": " + builder.problem});
    }
    return std::nullopt;
}

std::optional<ContentValue> readJsonFile(const std::filesystem::path& file, const std::string& displayName,
                                         ContentErrors& errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found || ec) {
        errors.push_back({displayName, "", "cannot be read"});
        return std::nullopt;
    }
    if (status.type() != fs::file_type::regular) {
        errors.push_back({displayName, "", "is not a regular file"});
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back({displayName, "", "cannot be read"});
        return std::nullopt;
    }
    // Read in pieces up to one byte past the cap, so a file that grew after the check is refused all the same.
    std::string text;
    char piece[1 << 16];
    while (text.size() <= kMaxContentFileBytes && in.read(piece, sizeof piece).gcount() > 0)
        text.append(piece, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxContentFileBytes) {
        errors.push_back({displayName, "", "is larger than " + std::to_string(kMaxContentFileBytes >> 20) +
                                               " MB; content files are never that big"});
        return std::nullopt;
    }
    return parseJson(text, displayName, errors);
}

}  // namespace engine
