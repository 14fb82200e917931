// Keeps the library target non-empty until its first class lands.
namespace tessara_placeholder { int library_placeholder = 0; }
