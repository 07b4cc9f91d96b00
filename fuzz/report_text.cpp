// The reports' escaping of outside text: pure ASCII out, no markup character left raw, every
// reference one that an XML reader accepts, and well-formed UTF-8 decoded back exactly, the
// characters XML cannot hold through the _xHHHH_ escape. The documents around the values keep
// their markup whatever the values hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/path_rules.h"
#include "core/ops/report_document.h"
#include "core/ops/report_text.h"
#include "core/store/report_rows.h"
#include "fuzz_check.h"

namespace {

bool xmlCharacter(uint32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code of an _xHHHH_ escape at the start of `text`, or -1.
int32_t ownEscape(std::string_view text) {
    if (text.size() < 7 || text[0] != '_' || text[1] != 'x' || text[6] != '_') return -1;
    int32_t code = 0;
    for (size_t k = 2; k < 6; ++k) {
        const int digit = hexDigit(text[k]);
        if (digit < 0) return -1;
        code = code * 16 + digit;
    }
    return code;
}

// The escaped text as a reader sees it, its own escapes read back, in UTF-8; aborts on anything
// a reader would refuse.
std::string decoded(std::string_view escaped) {
    std::string out;
    for (size_t i = 0; i < escaped.size(); ++i) {
        const auto c = static_cast<unsigned char>(escaped[i]);
        FUZZ_CHECK(c < 0x80);
        FUZZ_CHECK(c != '<' && c != '>' && c != '"' && c != '\'');
        FUZZ_CHECK(xmlCharacter(c));
        if (const int32_t code = ownEscape(escaped.substr(i)); code >= 0) {
            arkelon::appendUtf8(out, static_cast<uint32_t>(code));
            i += 6;
            continue;
        }
        if (c != '&') {
            out += static_cast<char>(c);
            continue;
        }
        FUZZ_CHECK(i + 1 < escaped.size() && escaped[i + 1] == '#');
        uint32_t code = 0;
        size_t k = i + 2;
        for (; k < escaped.size() && escaped[k] >= '0' && escaped[k] <= '9' && k - i < 12; ++k)
            code = code * 10 + static_cast<uint32_t>(escaped[k] - '0');
        FUZZ_CHECK(k > i + 2 && k < escaped.size() && escaped[k] == ';');
        FUZZ_CHECK(xmlCharacter(code));
        arkelon::appendUtf8(out, code);
        i = k;
    }
    return out;
}

size_t markup(const std::string& document) {
    size_t count = 0;
    for (const char c : document) count += c == '<' || c == '>' || c == '"' || c == '\'';
    return count;
}

std::vector<std::string> pieces(std::string_view input, size_t count) {
    std::vector<std::string> out(count);
    size_t at = 0;
    for (size_t k = 0; k < count && at <= input.size(); ++k) {
        const size_t end = std::min(input.find('\x01', at), input.size());
        out[k] = std::string(input.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

void checkDocuments(std::string_view input) {
    const std::vector<std::string> v = pieces(input, 10);
    const std::vector<arkelon::DetailRow> details{{v[0], v[1], v[2], 3, v[3], v[4], 1234}};
    const std::vector<arkelon::DetailRow> blankDetails{{"", "", "", 3, "", "", 1234}};
    const std::vector<arkelon::LogRow> log{{v[5], v[6], v[7], v[8], v[9]}};
    const std::vector<arkelon::LogRow> blankLog{{"", "", "", "", ""}};
    for (const auto format : {arkelon::ReportFormat::Html, arkelon::ReportFormat::Xml}) {
        const arkelon::DetailFields fields{true, true};
        const size_t withValues = markup(arkelon::vaultDetailsDocument(details, format, fields)) +
                                  markup(arkelon::changeLogDocument(log, format));
        const size_t blank = markup(arkelon::vaultDetailsDocument(blankDetails, format, fields)) +
                             markup(arkelon::changeLogDocument(blankLog, format));
        FUZZ_CHECK(withValues == blank);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string escaped = arkelon::reportText(input);
    const std::string read = decoded(escaped);
    if (arkelon::isValidUtf8(input)) FUZZ_CHECK(read == input);
    checkDocuments(input);
    return 0;
}
