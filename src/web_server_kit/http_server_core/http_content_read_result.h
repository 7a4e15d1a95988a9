#pragma once

// What a request content reader made of the bytes it was offered.
enum class HttpContentReadResult {
    Continue = 0,  // no error: finished, or waiting for more bytes
    Malformed = 1, // the input breaks the syntax, or the device is not readable
    TooLarge = 2,  // a line or a block is over its limit
};

// The part of a request a content reader reads.
enum class HttpContentStage { RequestLine = 0, Headers = 1, Body = 2 };
