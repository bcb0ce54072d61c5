// The entry of the executables that show each layer of the program links with only the layers
// it may use (cmake/Layers.cmake). They are built, never run.
int main() {
  return 0;
}
