// Keeps the library non-empty while its folders fill up.
namespace { [[maybe_unused]] int gameAnchor = 0; }
