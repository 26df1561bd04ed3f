#!/bin/sh
/usr/bin/feh --no-fehbg --bg-scale '/b/it'"'"'s.png' "/c/\$x \"y\".png" /d/plain\ name.jpg
