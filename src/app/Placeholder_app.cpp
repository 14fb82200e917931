// Keeps the library target non-empty until its first class lands.
namespace tessara_placeholder { int app_placeholder = 0; }
