#pragma once

// Whether a file is whole enough to hand to the dynamic loader. The loader maps a shared
// object's segments and reads its headers without asking how long the file is, so a file cut
// short makes the process die of a bus error when a page past its end is touched. Plain C++.

namespace App {

// The file open on `descriptor` is a regular file holding a shared object for this machine
// (the class, byte order and machine of the program itself) whose program headers, section
// table and every loaded segment lie inside it.
bool isWholeSharedObject(int descriptor);

} // namespace App
