/* The baseline of a session: the program's dialogue as a plain C program runs it, for the
 * scripted sessions of run_program_bench.py, in which every line holds one number or nothing.
 * It makes the program's write calls with the program's bytes: standard output held in a buffer
 * of the program's size, line feeds as CR LF, everything handed over before each read of
 * standard input, which is read 4096 bytes at a time. The numbers go through the C library:
 * strtoul and strtod to read them, the x87's double-extended arithmetic (long double on x86) for
 * the formulas, and printf's "%.6g" to write them. run_program_bench.py checks that its bytes
 * are the program's. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* ---- Standard output: the program's buffer ---- */

static char output[4096];
static size_t pending;

static void flushOutput(void) {
  if (pending > 0 && write(STDOUT_FILENO, output, pending) != (ssize_t)pending) exit(1);
  pending = 0;
}

static void writeText(const char* text) {
  for (; *text != '\0'; ++text) {
    const size_t needed = *text == '\n' ? 2 : 1;
    if (pending + needed > sizeof output) flushOutput();
    if (*text == '\n') output[pending++] = '\r';
    output[pending++] = *text;
  }
}

/* ---- Standard input: lines ---- */

static char input[4096];
static size_t inputSize;
static size_t inputNext;
static char line[256];

/* The next line without its line feed, after handing over what is written; NULL at the end. */
static const char* readLine(void) {
  flushOutput();
  size_t length = 0;
  for (;;) {
    if (inputNext == inputSize) {
      const ssize_t got = read(STDIN_FILENO, input, sizeof input);
      if (got <= 0) return NULL;
      inputSize = (size_t)got;
      inputNext = 0;
    }
    const char byte = input[inputNext++];
    if (byte == '\n') break;
    if (length + 1 < sizeof line) line[length++] = byte;
  }
  line[length] = '\0';
  return line;
}

/* ---- The dialogue ---- */

static const char* const kMenu =
    "(0) Untschied zwischen den Begriffen setzen und erh\x94hen.\n"
    "(1) Niemand hat erh\x94ht\n\n"
    "(2) Jemand hat gesetzt oder erh\x94ht (eine oder mehrere oder erh\x94hungen)\n"
    "(3) Niemand hat gesetzt\n"
    "\n"
    "[ Deine Erh\x94hung w\x81rde mehr als die H\x84lfte deiner Chips kosten? \n"
    "Dann geh direkt All-In ! ]\n"
    "\n"
    "Auswahl: ";

/* Writes the prompt and reads an amount; 0 at the end of the input. */
static int readAmount(const char* prompt, double* amount) {
  writeText(prompt);
  const char* text = readLine();
  if (text == NULL) return 0;
  *amount = strtod(text, NULL);
  return 1;
}

/* The result, and the pause: the line end after the last number was taken with its line, so
 * the pause reads the empty line. */
static int showAdvice(const char* label, long double result) {
  char amount[32];
  snprintf(amount, sizeof amount, "%.6g", (double)result);
  writeText(label);
  writeText(amount);
  writeText(" Chips.\n\n");
  writeText(
      "Eingabetaste (Enter) dr\x81"
      "cken um eine neue Eingabe zu machen.\n");
  flushOutput(); /* the pause's first step takes the line end that is still pending */
  return readLine() != NULL;
}

int main(void) {
  const double twoThirds = 0.66666666666666662965923251249478198587894439697265625;
  for (;;) {
    writeText(kMenu);
    const char* text = readLine();
    if (text == NULL) break;
    const unsigned long choice = strtoul(text, NULL, 10);
    writeText("\n");
    double first = 0;
    double second = 0;
    int goOn = 1;
    if (choice == 1) {
      goOn = readAmount("Big Blind: ", &first) &&
             readAmount("Anzahl von neu eingestiegenen Spielern: ", &second) &&
             showAdvice("Erh\x94he auf: ", 4.0L * first + (long double)first * second);
    } else if (choice == 2) {
      goOn = readAmount("Wert eingeben um den gesetzt oder erh\x94ht wurde: ", &first) &&
             readAmount("Anzahl von mitgegangenen Spielern: ", &second) &&
             showAdvice("Erh\x94he auf: ", 3.0L * first + (long double)first * second);
    } else if (choice == 3) {
      goOn = readAmount("Momentaner Wert vom Pot: ", &first) &&
             showAdvice("Setze den Wert auf: ", (long double)twoThirds * first);
    }
    if (!goOn) break;
  }
  flushOutput();
  return 0;
}
