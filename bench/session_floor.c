/* The floor of the program's session: a C program that makes the program's write calls with
 * the program's bytes and nothing else, and reads its standard input to the end as the program
 * does, 4096 bytes at a time. Whatever the program spends above this is its own work.
 *
 *   session_floor WRITES BYTES < session > output
 *
 * WRITES holds the sizes of the program's write calls, one decimal number a line, in order;
 * BYTES everything they wrote. Both are loaded first; then the processor time (user and system)
 * of the reading and writing alone, in microseconds, goes to standard error. */

#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

static char* load(const char* path, size_t* size) {
  FILE* file = fopen(path, "rb");
  if (file == NULL || fseek(file, 0, SEEK_END) != 0) return NULL;
  const long length = ftell(file);
  char* bytes = malloc(length > 0 ? (size_t)length : 1);
  rewind(file);
  *size = fread(bytes, 1, (size_t)length, file);
  fclose(file);
  return bytes;
}

static long cpuMicroseconds(void) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec +
         usage.ru_stime.tv_usec;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: session_floor WRITES BYTES\n", stderr);
    return 2;
  }
  size_t sizesLength = 0;
  size_t bytesLength = 0;
  char* sizesText = load(argv[1], &sizesLength);
  char* bytes = load(argv[2], &bytesLength);
  if (sizesText == NULL || bytes == NULL) return 2;
  size_t count = 0;
  for (size_t i = 0; i < sizesLength; ++i) count += sizesText[i] == '\n';
  size_t* sizes = malloc((count + 1) * sizeof *sizes);
  char* next = sizesText;
  for (size_t i = 0; i < count; ++i) sizes[i] = strtoul(next, &next, 10);

  const long start = cpuMicroseconds();
  static char input[4096];
  while (read(STDIN_FILENO, input, sizeof input) > 0) {
  }
  size_t offset = 0;
  for (size_t i = 0; i < count && offset + sizes[i] <= bytesLength; ++i) {
    if (write(STDOUT_FILENO, bytes + offset, sizes[i]) != (ssize_t)sizes[i]) return 1;
    offset += sizes[i];
  }
  const long spent = cpuMicroseconds() - start;
  fprintf(stderr, "%ld\n", spent);
  return offset == bytesLength ? 0 : 1;
}
