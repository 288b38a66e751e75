<?php
/* a comment
   over lines */
$name = "say \"hi\"" . 'it' . @fopen($f);
echo 5-3, 1..5, 0x1FL; // note
$s = 'open
  still open';
if ($a <<= 2 && $b != $c) { print __FILE__; } # done
$t = "a
b";
