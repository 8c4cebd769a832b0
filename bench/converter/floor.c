/* The floor for the converter benchmark: the least any converter must do.
 * Opens the input, reads 630 bytes, creates the output and writes 766 bytes,
 * with no conversion, no checks beyond the counts and no locking. */
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static unsigned char buf[766];
  char out[4096];
  size_t n;
  int in, fd;
  if (argc != 2 || (n = strlen(argv[1])) < 4 || n >= sizeof out) return 2;
  in = open(argv[1], O_RDONLY);
  if (in < 0 || read(in, buf, 630) != 630) return 217;
  memcpy(out, argv[1], n + 1);
  memcpy(out + n - 3, "ico", 3);
  fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0 || write(fd, buf, 766) != 766 || close(fd) != 0) return 217;
  close(in);
  return 0;
}
