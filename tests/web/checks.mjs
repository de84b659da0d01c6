// What every browser test shares: its command line, the lines CTest reads (a skip exits 77 with
// its reason; each check prints "ok" or "FAIL"), and the closing verdict.
export const SKIP = 77;

// The test's --name value pairs; every name in `required` must be given, else the usage line and 2.
export function parseArgs(usage, required) {
  const args = {};
  for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
  if (required.some((name) => !args[name])) {
    console.error(`usage: ${usage}`);
    process.exit(2);
  }
  return args;
}

export function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(SKIP);
}

let failures = 0;
export function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
  return ok;
}
// No exception, abort or WebAssembly runtime error among the console lines a page wrote.
export function checkNoScriptErrors(consoleLines) {
  const errors = consoleLines.filter((line) => /exception|abort|RuntimeError/i.test(line));
  check(errors.length === 0, 'no script errors in the page', errors.join('\n'));
}

export function failureCount() {
  return failures;
}

// Prints the verdict and exits: 1 when any check failed.
export function finish() {
  console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
  process.exit(failures ? 1 : 0);
}
