/*
 * Maps each HTTP error to a fixed text name and builds the success and failure results, so that a
 * success carries neither error nor message.
 */
#include "engine/platform/Http.h"

namespace engine {

std::string_view HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::BadUrl:
            return "bad_url";
        case HttpError::BadHeader:
            return "bad_header";
        case HttpError::CannotConnect:
            return "cannot_connect";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::HttpStatus:
            return "http_status";
        case HttpError::Transfer:
            return "transfer";
        case HttpError::Cancelled:
            return "cancelled";
    }
    // The switch has no default, so compilers can warn about an unhandled enumerator; only a value
    // outside the enum gets here.
    return "unknown";
}

HttpResult HttpResult::Success(long status, std::string body) {
    return {true, status, std::move(body), HttpError::None, {}};
}

HttpResult HttpResult::Failure(HttpError error, std::string message, long status, std::string body) {
    return {false, status, std::move(body), error, std::move(message)};
}

}  // namespace engine
