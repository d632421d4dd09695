// The text the editor starts with when the application has none to restore.
export const SAMPLE_PROGRAM = `#include <iostream>
using namespace std;
int main() {
  int a, b;
  cin >> a >> b;
  cout << a + b << endl;
}
`
