<?php
$Title = "Site Log";
require_once("Lib/LogService.php");
?>
<html>
<body>
     <h1><?php echo $Title; ?></h1>
     <ul>
     <?php foreach ($Rows as $Row) { ?>
          <li class="<?php echo $Row->Kind ?>"><a href=<?php echo $Row->Url ?>>Entry</a></li>
     <?php } // LogService::Write("<BR>"); ?>
     </ul>
     <%= Response.Write("<P>") %>
</body>
</html>
