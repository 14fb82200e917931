// Keeps the library target non-empty until its first class lands.
namespace tessara_placeholder { int firstgeneration_placeholder = 0; }
